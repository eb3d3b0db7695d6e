#pragma once
// Files zoradmin writes that hold what others must not read (an export holds SSNs in clear):
// made for the owner alone, whatever the umask.
#include <filesystem>

namespace zor::admin {

// Creates the file (or empties it) with rights 0600; false when it cannot.
bool privateFile(const std::filesystem::path& file);

}  // namespace zor::admin
