#pragma once
// The PostgreSQL client library is opened the first time a run uses it (an installation on a
// server), not at every start of a program; see services/process/library_on_use.hpp.
#include <string>

namespace zor::files {

// Whether the client library can be loaded; why not in `why`.
bool postgresqlClientLoads(std::string& why);

}  // namespace zor::files
