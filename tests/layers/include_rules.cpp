/*
 * Reads a table of folders with the folders each one uses, then walks a source tree and collects
 * the #include lines that break it. For each such line the include text is first resolved to a
 * file of the tree; the including file and that target are both mapped to their table folders, and
 * the used folders are followed from one to the other. Problems in the table itself do not stop
 * the reading or the check, so a caller has to look at errors() separately.
 */
#include "include_rules.hpp"

#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace zor::testing {

namespace {

constexpr const char* TESTS_FOLDER = "tests";

// The slash after the folder name must match too, so "stationery/a.hpp" is not under "station".
// The size test comes first and keeps path[folder.size()] inside the string; it also means a
// folder is not under itself.
bool isUnder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

bool isSourceFile(const fs::path& p) {
    const auto ext = p.extension().string();
    return ext == ".cpp" || ext == ".hpp" || ext == ".h" || ext == ".cc";
}

// Hidden folders anywhere and the build folders at the top hold no source of ours.
bool isSkippedFolder(const fs::path& p, int depth) {
    // Depth 0 is an entry directly in the root: "build-debug" there is skipped, while
    // "reports/build" is still searched.
    const auto name = p.filename().string();
    return name.empty() || name[0] == '.' || (depth == 0 && name.rfind("build", 0) == 0);
}

// The tree path an include names, or nothing when no such file is in the tree.
std::optional<std::string> resolve(const fs::path& root, const std::string& file, const std::string& include,
                                   bool quoted) {
    // The order of the bases decides which file wins when several match: beside the including file
    // for the quoted form, then the root (the empty path), then tests/ for files of that folder.
    std::vector<fs::path> bases;
    if (quoted) bases.push_back(fs::path(file).parent_path());
    bases.emplace_back();
    if (isUnder(file, TESTS_FOLDER)) bases.emplace_back(TESTS_FOLDER);
    for (const auto& base : bases) {
        // Normalizing folds "basefiles/../reports/r.hpp" into "reports/r.hpp", so an include is
        // judged by the folder it really reaches. A path that still starts with ".." would leave
        // the tree and is passed over.
        const auto candidate = (base / include).lexically_normal();
        const auto text = candidate.generic_string();
        if (text.rfind("..", 0) == 0) continue;
        if (fs::is_regular_file(root / candidate)) return text;
    }
    return std::nullopt;
}

}  // namespace

LayerTable LayerTable::read(std::istream& in) {
    LayerTable table;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string folder;
        if (!(words >> folder) || folder[0] == '#') continue;
        if (table.uses_.count(folder)) table.errors_.push_back(folder + " has two rows");
        // Indexing creates the row even when no used folder follows, which is how a bottom folder
        // gets known. For a folder given twice, the second row's uses are added to the first's.
        auto& used = table.uses_[folder];
        for (std::string u; words >> u;) used.push_back(u);
    }
    // Done only after the last row, so a row may use a folder that is listed further down.
    for (const auto& [folder, used] : table.uses_)
        for (const auto& u : used)
            if (!table.uses_.count(u)) table.errors_.push_back(folder + " uses " + u + ", which has no row");
    return table;
}

std::optional<std::string> LayerTable::folderOf(const std::string& path) const {
    std::optional<std::string> best;
    for (const auto& [folder, used] : uses_)
        if (isUnder(path, folder) && (!best || folder.size() > best->size())) best = folder;
    return best;
}

bool LayerTable::mayInclude(const std::string& from, const std::string& to) const {
    // Each folder enters the open list once, so rows that use each other in a circle still end the
    // search. Because from itself is the first folder taken out, a folder may include its own
    // headers.
    std::set<std::string> seen{from};
    std::vector<std::string> open{from};
    while (!open.empty()) {
        const auto folder = open.back();
        open.pop_back();
        if (folder == to) return true;
        const auto row = uses_.find(folder);
        if (row == uses_.end()) continue;
        for (const auto& u : row->second)
            if (seen.insert(u).second) open.push_back(u);
    }
    return false;
}

std::vector<IncludeViolation> checkIncludes(const fs::path& root, const LayerTable& table) {
    // Group 1 is the opening quote or bracket and group 2 the path. The pattern is anchored at the
    // line start, so an #include behind // does not match.
    static const std::regex INCLUDE_LINE(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<IncludeViolation> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && isSkippedFolder(it->path(), it.depth())) {
            // Without this call the iterator would still descend into the folder that is being
            // skipped.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !isSourceFile(it->path())) continue;
        const auto file = fs::relative(it->path(), root).generic_string();
        const auto from = table.folderOf(file);
        std::ifstream in(it->path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch m;
            if (!std::regex_search(text, m, INCLUDE_LINE)) continue;
            const bool quoted = m[1] == "\"";
            const std::string include = m[2];
            const auto target = resolve(root, file, include, quoted);
            auto refuse = [&](std::string why) { found.push_back({file, number, include, std::move(why)}); };
            if (!target) {
                // A bracketed name that is not in the tree is taken for a system or library header
                // and passed over.
                if (quoted) refuse("is not a file of the tree");
                continue;
            }
            const auto to = table.folderOf(*target);
            // A missing row for the including file is reported ahead of any fault of the target,
            // so each line yields at most one violation. A file without a row is reported only for
            // includes that resolve to a file of the tree.
            if (!from) refuse("comes from a folder without a row in the layer table");
            else if (!to) refuse("names " + *target + ", outside every folder of the layer table");
            else if (!table.mayInclude(*from, *to)) refuse(*from + " may not include from " + *to);
        }
    }
    return found;
}

}  // namespace zor::testing
