#pragma once
// A data directory with every data file (the test support's DataDir, removed after the
// test), and a station on the headless screen to start the programs on it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/screen/headless.hpp"
#include "station/program_start.hpp"
#include "support/station_fixture.hpp"

namespace zor::station::testing {

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<files::FileEnv>(dir, zor::testing::FIXTURE_PASSWORD);
        env->useMinimumKdfCostForTests();
        station = std::make_unique<Station>(*env);
        station->scr = &scr;
    }
    void TearDown() override {
        station.reset();
        env.reset();
    }

    void removeFile(std::string_view name) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dir / (std::string(name) + suffix));
    }

    // Drops one index of a file, as a crash in the middle of a rebuild would leave it.
    void damageKeys(std::string_view name) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / std::string(name)).c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, "DROP INDEX ix_PROKEY;", nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    // The texts that stood on row 25 while the program started, in order, once each.
    std::vector<std::string> bottomRowMessages() const {
        std::vector<std::string> seen;
        for (const auto& g : keys.history()) {
            std::string row = g.row(25);
            const auto a = row.find_first_not_of(' '), b = row.find_last_not_of(' ');
            if (a == std::string::npos) continue;
            std::string text = row.substr(a, b - a + 1);
            if (seen.empty() || seen.back() != text) seen.push_back(text);
        }
        return seen;
    }

    // As the programs start: the first file looked over before the screen is used.
    int start(std::span<const SharedFile> files, MenuProc menu) {
        beforeTheScreen(*station, files);
        return runMainProcedure(*station, ProgramInfo{"TEST", "", files, menu});
    }

    zor::testing::DataDir data;
    const std::filesystem::path& dir = data.path();
    screen::Headless keys;
    screen::Screen scr{keys};
    std::unique_ptr<files::FileEnv> env;
    std::unique_ptr<Station> station;
};

}  // namespace zor::station::testing
