#pragma once
// zoradmin migrate: every record of the eleven data files from the SQLite files of a data
// directory into a schema on a PostgreSQL server, or back. Records go as stored: each at its
// position, with its key columns and its body still sealed under the same key, so nothing is
// deciphered on the way and the server never sees a record in clear. One transaction per
// file; then the counts and a digest of every stored body are compared on both sides.
#include <ostream>
#include <string>

#include "station/password.hpp"

namespace zor::admin {

// from and to: a directory and a libpq connection (key=value words or a postgresql:// URI),
// either way round. The directory's zor.toml gives the owner password as the programs take it.
// Exit status: 0 copied and compared, 1 failed (with the reason on err), 2 usage.
int migrateStorage(const std::string& from, const std::string& to, const std::string& schema, std::ostream& out,
                   std::ostream& err, const station::PasswordPrompt& prompt = station::promptPassword);

// Whether a command-line argument names a PostgreSQL connection rather than a directory.
bool isConnectionArgument(const std::string& arg);

}  // namespace zor::admin
