#pragma once
// The layer table (cmake/layers.txt) and the check of a source tree's #include lines against it.
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zor::testing {

class LayerTable {
public:
    // Rows "folder used-folder ..."; '#' starts a comment line. Problems (a used folder without
    // a row of its own, a folder given twice) are kept in errors().
    static LayerTable read(std::istream& in);

    // The folder of the table a tree path (relative to the root) lies in: the longest row that
    // is a leading part of it.
    std::optional<std::string> folderOf(const std::string& path) const;
    // A folder may include its own headers and those of the folders it uses, directly or not.
    bool mayInclude(const std::string& from, const std::string& to) const;

    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::map<std::string, std::vector<std::string>> uses_;
    std::vector<std::string> errors_;
};

struct IncludeViolation {
    std::string file;  // relative to the root
    int line = 0;
    std::string include;
    std::string why;
};

// Every #include of the C++ files under root (build folders and hidden folders left out) that
// the table does not allow. An include is looked up beside its file, then from the root, and
// for files under tests/ from tests/; one found nowhere in the tree is left to the compiler
// when written <...> and is a violation when written "...".
std::vector<IncludeViolation> checkIncludes(const std::filesystem::path& root, const LayerTable& table);

}  // namespace zor::testing
