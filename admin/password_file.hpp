#pragma once
// Owner passwords that zoradmin makes up and keeps in a file only its owner may read.
#include <filesystem>
#include <string>

namespace zor::admin {

// 24 random letters and digits (about 137 bits).
std::string randomPassword();

// Writes the password and a line end into a new file of mode 0600; fails when the file
// exists. Returns "" or what went wrong.
std::string writeNewPasswordFile(const std::filesystem::path& file, const std::string& password);

// Replaces the password in a file as one step (a new file renamed over the old one).
std::string replacePasswordFile(const std::filesystem::path& file, const std::string& password);

}  // namespace zor::admin
