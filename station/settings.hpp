#pragma once
// The installation settings in zor.toml of the data directory: the company identity printed
// on reports, the printer destinations, where the owner password is kept, how far ahead
// expiring documents are warned of, and where the data files are stored.
#include <filesystem>
#include <optional>
#include <string>

#include "services/files/storage.hpp"
#include "services/print/destination.hpp"

namespace zor::station {

// In code page 437, as record texts are (zor.toml holds them in UTF-8).
struct Company {
    std::string name;   // up to 32 characters; reports print the first 30
    std::string city;   // up to 25
    std::string state;  // up to 2
};

// How far ahead the base files warn of a driver's or carrier's document running out.
struct Warnings {
    int daysAhead = 30;  // 0 to 365
};

struct Settings {
    Company company;
    Warnings warnings;
    print::PrinterTable printers;                            // only the names the file sets
    std::optional<std::filesystem::path> ownerPasswordFile;  // made absolute against the data directory
    files::Storage storage;  // without [storage]: the SQLite files of the data directory
};

// A settings file that cannot be used: text names the file, the line and the reason.
struct SettingsResult {
    Settings settings;
    std::string error;
    bool ok() const { return error.empty(); }
};

inline constexpr const char* SETTINGS_FILE_NAME = "zor.toml";

// Why a PostgreSQL connection cannot be named in zor.toml or on a command line, to be put
// after its name ("is not ...", "must not hold a password ..."); empty when it can. A
// password is refused however it is given, and the reason never quotes the connection.
std::string connectionProblem(const std::string& connection);
// The same for a schema name, which goes into SQL: one plain lower-case identifier.
std::string schemaProblem(const std::string& schema);

// Reads DIR/zor.toml; a directory without one has the defaults (no company identity, every
// printer to PRN.TXT, no password file).
SettingsResult loadSettings(const std::filesystem::path& dataDir);
// The same for a text, as if read from the file named by sourceName.
SettingsResult parseSettings(std::string_view text, const std::filesystem::path& sourceName,
                             const std::filesystem::path& dataDir);

}  // namespace zor::station
