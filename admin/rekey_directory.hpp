#pragma once
// zoradmin rekey: every data file of a directory enciphered again under a new owner
// password, all files or none.
#include <filesystem>
#include <ostream>

#include "services/files/kdf_cost.hpp"
#include "station/password.hpp"

namespace zor::admin {

inline constexpr const char* NEW_PASSWORD_VARIABLE = process::NEW_OWNER_PASSWORD_VARIABLE;

// The new password comes from ZOR_NEW_OWNER_PASSWORD; else, when zor.toml names a password
// file, a new one is generated into it; else it is asked for twice on the terminal.
// Exit status: 0 done, 1 refused or failed (nothing changed).
// A rekey of dir that stopped is rolled back or finished, and says which; false when it could
// not be (what failed is on err). Before anything else opens the files.
bool finishEarlierRekey(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

int rekeyDirectory(const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
                   const station::PasswordPrompt& prompt = station::promptPassword,
                   files::KdfCost keyCost = files::KdfCost::standard());

}  // namespace zor::admin
