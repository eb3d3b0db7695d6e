#pragma once
// The copy a rekey makes of one data file: every record of it and of its companions, read
// under the old owner password and written into the same file under the new one.
#include <functional>
#include <string>

#include "services/files/data_file.hpp"

namespace zor::admin {

// Called with the old file open, before anything is read: "" or why the copy must not go on.
using BeforeCopy = std::function<std::string(files::DataFile& from)>;

// Creates the file under newEnv and copies into it; "" or what failed, with the file's name.
std::string copyFileAnew(files::FileEnv& oldEnv, files::FileEnv& newEnv, const files::FileLayout& layout,
                         const BeforeCopy& beforeCopy);

}  // namespace zor::admin
