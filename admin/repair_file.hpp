#pragma once
// zoradmin repair FILE.DAT: the file's damaged records moved into its quarantine table (their
// position and sealed body kept as they were), after the user agrees, and every key rebuilt.
#include <filesystem>
#include <istream>
#include <ostream>

#include "data/all_files.hpp"
#include "station/password.hpp"

namespace zor::admin {

// Exit status: 0 repaired (or nothing to move), 1 refused, declined or failed.
int repairFile(const data::DataFileEntry& entry, const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
               std::istream& answers, const station::PasswordPrompt& prompt);

}  // namespace zor::admin
