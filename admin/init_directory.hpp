#pragma once
// zoradmin init: a new data directory with every data file empty (or filled with the demo
// company), its zor.toml and, when no password is given, a generated one. The files are
// made in the directory or in a schema on a PostgreSQL server.
#include <filesystem>
#include <ostream>

#include "admin/demo_company.hpp"
#include "services/files/kdf_cost.hpp"
#include "services/files/storage.hpp"
#include "station/password.hpp"

namespace zor::admin {

struct InitOptions {
    std::filesystem::path dir;
    bool demo = false;
    DemoSizes sizes;
    files::KdfCost keyCost = files::KdfCost::standard();
    // Where the files are made: by default the SQLite files of dir; a PostgreSQL schema is
    // written into the new zor.toml (an existing zor.toml must name the same).
    files::Storage storage;
};

inline constexpr const char* GENERATED_PASSWORD_FILE = "owner.key";

// Exit status: 0 done, 1 refused or failed (with the reason on err).
int initDirectory(const InitOptions& options, std::ostream& out, std::ostream& err,
                  const station::PasswordPrompt& prompt = station::promptPassword);

}  // namespace zor::admin
