#pragma once
// A data file as zoradmin opens it. A companion layout opens its host file first and
// works on the host's connection.
#include <memory>
#include <string>
#include <vector>

#include "services/files/data_file.hpp"

namespace zor::admin {

class AdminFile {
public:
    AdminFile(files::FileEnv& env, const files::FileLayout& layout);
    std::string open();  // "" or what went wrong (naming the host file when it was the host)
    files::DataFile& file() { return *file_; }
    files::DataFile* host() { return host_.get(); }
    unsigned char* image() { return image_.data(); }

private:
    std::vector<unsigned char> hostImage_, image_;
    std::unique_ptr<files::DataFile> host_;  // before file_: a companion goes first
    std::unique_ptr<files::DataFile> file_;
};

}  // namespace zor::admin
