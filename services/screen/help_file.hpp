#pragma once
// The help file: plain text in sections headed "[topic]". Lines before the first heading and
// lines starting with '#' are notes for whoever edits the file, not help text.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::screen {

class HelpFile {
public:
    // Reads the file; false when it cannot be read (the help then says so on F1).
    bool load(const std::filesystem::path& path);
    void parse(std::string_view content);
    bool loaded() const { return loaded_; }
    const std::filesystem::path& path() const { return path_; }
    // The topic's lines (topics are matched without regard to letter case).
    std::optional<std::vector<std::string>> topic(std::string_view name) const;
    std::vector<std::string> topics() const;

    // Where the named help file is: the data directory first, then beside the program.
    static std::optional<std::filesystem::path> find(std::string_view name, const std::filesystem::path& dataDir,
                                                     const std::filesystem::path& programDir);
    static std::filesystem::path programDir();

private:
    std::map<std::string, std::vector<std::string>> topics_;
    std::filesystem::path path_;
    bool loaded_ = false;
};

}  // namespace zor::screen
