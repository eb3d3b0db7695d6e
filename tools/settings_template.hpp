#pragma once
// The commented zor.toml that `zoradmin init` writes.
#include <string>

#include "shell/settings.hpp"

namespace zor::tools {

// passwordFile: the name to put in owner_password_file, or "" to leave it commented out.
std::string settingsTemplate(const shell::Company& company, const std::string& passwordFile);

}  // namespace zor::tools
