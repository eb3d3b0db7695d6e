#pragma once
// Whether another connection has a file open on the server: its connections call themselves
// by the file (PgEngine::applicationName). A station that has just left is still listed for a
// moment, until its server process ends; the look waits that moment out.
#include <string>
#include <vector>

#include "services/files/pg_handle.hpp"

namespace zor::files::pg {

// OK: none but this one; EXCLUSIVE_ACCESS: another stays; STORAGE_ERROR with the server's
// words in text.
int othersOpen(Connection& conn, const std::vector<std::string>& applicationNames, std::string& text);

}  // namespace zor::files::pg
