#pragma once
// Where the owner password of the data files comes from, in this order: the environment
// variable ZOR_OWNER_PASSWORD (taken out of the environment once read, so that no command
// the programs start sees it), the file named by owner_password_file in zor.toml (refused
// when group or others may read it), a masked prompt on the terminal. The password is never
// shown, logged or written by the programs.
#include <filesystem>
#include <functional>
#include <string>

#include "services/process/secret_environment.hpp"
#include "station/settings.hpp"

namespace zor::station {

struct PasswordResult {
    std::string password;
    std::string error;  // why no password could be had; never contains the password
    bool ok() const { return error.empty(); }
};

inline constexpr const char* PASSWORD_VARIABLE = process::OWNER_PASSWORD_VARIABLE;

// The first line of the file, without its line end. Refused when the file is not a regular
// file, when group or others have any right to it, or when it is empty.
PasswordResult readPasswordFile(const std::filesystem::path& file);

// Asks on the controlling terminal without echo (a '*' per character); fails without one.
PasswordResult promptPassword(const std::string& prompt);

using PasswordPrompt = std::function<PasswordResult(const std::string& prompt)>;

PasswordResult ownerPassword(const Settings& settings, const PasswordPrompt& prompt = promptPassword);

}  // namespace zor::station
