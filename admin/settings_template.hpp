#pragma once
// The commented zor.toml that `zoradmin init` writes.
#include <string>

#include "station/settings.hpp"

namespace zor::admin {

// The [storage] section of zor.toml that names a PostgreSQL schema.
std::string storageSection(const files::Storage& storage);

// passwordFile: the name to put in owner_password_file, or "" to leave it commented out;
// storage: the [storage] section, left commented out for the SQLite files of the directory.
std::string settingsTemplate(const station::Company& company, const std::string& passwordFile,
                             const files::Storage& storage = {});

}  // namespace zor::admin
