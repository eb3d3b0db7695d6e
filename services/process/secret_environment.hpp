#pragma once
// Environment variables of ours that hold a secret. A program takes such a value once and
// removes it from its own environment, and no child process it starts ever receives one.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zor::process {

inline constexpr const char* OWNER_PASSWORD_VARIABLE = "ZOR_OWNER_PASSWORD";
inline constexpr const char* NEW_OWNER_PASSWORD_VARIABLE = "ZOR_NEW_OWNER_PASSWORD";
inline constexpr std::array SECRET_VARIABLES = {OWNER_PASSWORD_VARIABLE, NEW_OWNER_PASSWORD_VARIABLE};

// The variable's value when it is set and not empty; its text in the environment is wiped
// and the variable removed, so that nothing started later can read it.
std::optional<std::string> takeSecretVariable(const char* name);

// Wipes and removes every secret variable still in this process's environment: a program
// calls it once it has taken the ones it uses.
void wipeSecretVariables();

// This process's environment without the secret variables, for posix_spawn and exec.
class ChildEnvironment {
public:
    ChildEnvironment();
    char* const* get() const { return entries_.data(); }

private:
    std::vector<char*> entries_;
};

}  // namespace zor::process
