#pragma once
// Two stations on one fresh data directory, with the checks every form test wants: the
// message line as shown, the holds left in a file, and the records of a file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "services/screen/keys.hpp"
#include "support/station_fixture.hpp"

namespace zor::maint::testing {

namespace keys = screen::keys;
using zor::testing::DataDir;
using zor::testing::HeadlessStation;

// Rows of a data file's holds table, read straight from the file.
inline int holdsIn(const DataDir& dir, const char* fileName) {
    sqlite3* db = nullptr;
    const std::string path = (dir.path() / fileName).string();
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM holds", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

class TwoStations : public ::testing::Test {
protected:
    DataDir dir;
    std::unique_ptr<HeadlessStation> a = std::make_unique<HeadlessStation>(dir);
    std::unique_ptr<HeadlessStation> b = std::make_unique<HeadlessStation>(dir);

    // Whether the display as last presented shows text at (row, col).
    static std::string shown(const HeadlessStation& s, int row, int col, int length) {
        return s.keys.text(row, col, length);
    }
    static std::string picture(const HeadlessStation& s) { return "\n" + s.keys.dump(); }
};

}  // namespace zor::maint::testing
