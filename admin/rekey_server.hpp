#pragma once
// zoradmin rekey of files on a PostgreSQL server: every file written anew into a work schema
// under the new owner password, then put in the installation schema's place in one
// transaction (services/files/schema_swap.hpp), all files or none.
#include <ostream>
#include <string>

#include "admin/installation.hpp"

namespace zor::admin {

// Exit status: 0 done, 1 refused or failed (nothing changed, unless the text says otherwise).
int rekeyOnServer(Installation& inst, const std::string& newPassword, files::KdfCost keyCost, std::ostream& out,
                  std::ostream& err);

}  // namespace zor::admin
