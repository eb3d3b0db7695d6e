#pragma once
// zoradmin check: every data file of a directory opened, its keys checked against its
// records, every field of every record checked against its type, and the references between
// the files followed.
#include <ostream>

#include "services/files/data_file.hpp"

namespace zor::admin {

struct CheckSummary {
    int problems = 0;  // faults in a file: it cannot be opened, a key or a field is wrong
    int notes = 0;     // references to records that are not there (nothing enforces them)
    int weakKeys = 0;  // files whose key costs less to guess than the standard cost
};

CheckSummary checkFiles(files::FileEnv& env, std::ostream& out);

}  // namespace zor::admin
