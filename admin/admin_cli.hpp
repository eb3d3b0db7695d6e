#pragma once
// zoradmin's command line: which command, with what, and its exit status
// (0 done, 1 failed, 2 a usage error).
#include <iostream>
#include <string>
#include <vector>

#include "services/files/kdf_cost.hpp"
#include "station/password.hpp"

namespace zor::admin {

// keyCost: the key cost of the files init and rekey write; tests pass the minimum.
// answers: where a question to the user (repair asks before it moves records) is answered.
int runAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const station::PasswordPrompt& prompt = station::promptPassword,
             files::KdfCost keyCost = files::KdfCost::standard(), std::istream& answers = std::cin);

}  // namespace zor::admin
