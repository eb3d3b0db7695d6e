#pragma once
// A data directory as zoradmin works on it: its settings and the file environment opened
// with the owner password from where the programs take it.
#include <filesystem>
#include <memory>
#include <string>

#include "services/files/data_file.hpp"
#include "shell/password.hpp"
#include "shell/settings.hpp"

namespace zor::tools {

struct Installation {
    std::filesystem::path dir;
    shell::Settings settings;
    std::unique_ptr<files::FileEnv> env;
};

// nullptr with error set when the settings are bad or no password can be had.
std::unique_ptr<Installation> openInstallation(const std::filesystem::path& dir, std::string& error,
                                               const shell::PasswordPrompt& prompt = shell::promptPassword);

}  // namespace zor::tools
