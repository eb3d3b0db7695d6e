/*
 * Takes secrets out of this process's environment, wiping their text in place, and lists the
 * entries a child process may receive.
 */
#include "services/process/secret_environment.hpp"

#include <sodium.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace zor::process {
namespace {

bool isSecretEntry(std::string_view entry) {
    for (const char* name : SECRET_VARIABLES) {
        const std::string_view n(name);
        // The '=' must follow at once, so a longer name that merely begins with a secret one is
        // kept.
        if (entry.size() > n.size() && entry.starts_with(n) && entry[n.size()] == '=') return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> takeSecretVariable(const char* name) {
    char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    std::optional<std::string> taken;
    // Copied before the wipe, which clears these same bytes.
    if (*value != '\0') taken.emplace(value);
    // The text may live in the process's first environment block, which /proc shows.
    sodium_memzero(value, std::strlen(value));
    ::unsetenv(name);
    return taken;
}

void wipeSecretVariables() {
    for (const char* name : SECRET_VARIABLES) takeSecretVariable(name);
}

ChildEnvironment::ChildEnvironment() {
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (!isSecretEntry(*e)) entries_.push_back(*e);
    // The null ends the list for exec; the other pointers still point into environ's strings.
    entries_.push_back(nullptr);
}

}  // namespace zor::process
