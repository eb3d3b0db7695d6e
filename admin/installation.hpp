#pragma once
// A data directory as zoradmin works on it: its settings and the file environment opened
// with the owner password from where the programs take it.
#include <filesystem>
#include <memory>
#include <string>

#include "services/files/data_file.hpp"
#include "station/password.hpp"
#include "station/settings.hpp"

namespace zor::admin {

struct Installation {
    std::filesystem::path dir;
    station::Settings settings;
    std::unique_ptr<files::FileEnv> env;
};

// nullptr with error set when the settings are bad or no password can be had.
std::unique_ptr<Installation> openInstallation(const std::filesystem::path& dir, std::string& error,
                                               const station::PasswordPrompt& prompt = station::promptPassword);

}  // namespace zor::admin
