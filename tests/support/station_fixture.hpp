#pragma once
// A temporary data directory with every data file created empty (at the cheapest key cost),
// and stations on it: each with its own file environment, its files open and a headless
// screen. A second station on the same directory is a second station on the same files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "services/screen/headless.hpp"
#include "services/screen/screen.hpp"
#include "station/station.hpp"
#include "support/records.hpp"

namespace zor::station {
// Failed checks name the request.
inline void PrintTo(Request request, std::ostream* out) {
    static const char* const NAMES[] = {"Done", "Add", "Change", "Delete", "Lookup", "AddIntoPlaceholder"};
    *out << "Request::" << NAMES[static_cast<int>(request)];
}
}  // namespace zor::station

namespace zor::testing {

inline constexpr const char* FIXTURE_PASSWORD = "FIXTURE-OWNER";

class DataDir {
public:
    // Every file of the installation, empty: SQLite files in the directory, or the tables of
    // a fresh database on the test program's private PostgreSQL server.
    explicit DataDir(files::Storage::Engine engine = files::Storage::Engine::Sqlite);
    ~DataDir();
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const files::Storage& storage() const { return storage_; }

private:
    std::filesystem::path path_;
    files::Storage storage_;
};

class HeadlessStation {
public:
    explicit HeadlessStation(const DataDir& dir);
    ~HeadlessStation();
    HeadlessStation(const HeadlessStation&) = delete;
    HeadlessStation& operator=(const HeadlessStation&) = delete;

    files::FileEnv env;
    screen::Headless keys;
    screen::Screen scr{keys};
    station::Station st{env};
};

// The common base-file records: number, name, city and state.
std::int32_t addAccount(station::Station& st, int code, std::string_view company, std::string_view city = "",
                        std::string_view state = "");
std::int32_t addAgent(station::Station& st, int code, std::string_view name, std::string_view city = "",
                      std::string_view state = "");

}  // namespace zor::testing
