#pragma once
// A data directory with every data file, and a station on the headless screen to start
// the programs on it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/all_files.hpp"
#include "services/screen/headless.hpp"
#include "station/program_start.hpp"
#include "support/temp_dir.hpp"

namespace zor::station::testing {

inline const char* PASSWORD = "OWNER-PW-1";

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp.path();
        env = std::make_unique<files::FileEnv>(dir, PASSWORD);
        env->useMinimumKdfCostForTests();
        for (const auto& f : data::ALL_FILES) ASSERT_EQ(files::DataFile::create(*env, *f.layout), files::OK) << f.label;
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

    int start(std::span<const SharedFile> files, MenuProc menu) {
        return runMainProcedure(*station, ProgramInfo{"TEST", "", files, menu});
    }

    zor::testing::TempDir tmp;  // removed with everything in it
    std::filesystem::path dir;
    screen::Headless keys;
    screen::Screen scr{keys};
    std::unique_ptr<files::FileEnv> env;
    std::unique_ptr<Station> station;
};

}  // namespace zor::station::testing
