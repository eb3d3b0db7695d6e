/*
 * Finds a help file, reads it and answers topic look-ups. load passes the whole content to parse,
 * which fills a map from lower-cased topic name to lines; topic lowers its argument the same way,
 * so both sides must keep using lower(). find and programDir only work out where the file is and
 * touch no loaded data.
 */
#include "services/screen/help_file.hpp"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zor::screen {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool HelpFile::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened leaves the topics and path of an earlier load in place.
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    parse(ss.str());
    path_ = path;
    return true;
}

void HelpFile::parse(std::string_view content) {
    topics_.clear();
    // Points into the map. It stays valid while topics are added, because std::map doesn't move
    // its entries.
    std::vector<std::string>* current = nullptr;
    std::size_t start = 0;
    while (start <= content.size()) {
        auto end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string line(content.substr(start, end - start));
        // Without a final newline, end is the content's size and start goes one past it, which
        // ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The length test keeps "[]" from counting as a heading. A heading that occurs twice adds
        // its lines to the same topic.
        if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
            current = &topics_[lower(line.substr(1, line.size() - 2))];
            continue;
        }
        if (!current || (!line.empty() && line.front() == '#')) continue;
        current->push_back(line);
        if (end == content.size()) break;
    }
    // A topic's text ends at its last non-blank line.
    for (auto& [name, lines] : topics_)
        while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    loaded_ = true;
}

// A topic with a heading but no text gives an empty list; nullopt means there is no such heading.
std::optional<std::vector<std::string>> HelpFile::topic(std::string_view name) const {
    auto it = topics_.find(lower(name));
    if (it == topics_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> HelpFile::topics() const {
    std::vector<std::string> out;
    for (const auto& [name, lines] : topics_) out.push_back(name);
    return out;
}

std::optional<std::filesystem::path> HelpFile::find(std::string_view name, const std::filesystem::path& dataDir,
                                                    const std::filesystem::path& programDir) {
    std::error_code ec;
    for (const auto& dir : {dataDir, programDir}) {
        // An empty directory would make the candidate relative to the current directory, so it is
        // skipped. programDir returns one when it fails.
        if (dir.empty()) continue;
        auto candidate = dir / std::string(name);
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path HelpFile::programDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

}  // namespace zor::screen
