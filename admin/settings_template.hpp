#pragma once
// The commented zor.toml that `zoradmin init` writes.
#include <string>

#include "station/settings.hpp"

namespace zor::admin {

// passwordFile: the name to put in owner_password_file, or "" to leave it commented out.
std::string settingsTemplate(const station::Company& company, const std::string& passwordFile);

}  // namespace zor::admin
