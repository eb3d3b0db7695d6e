#pragma once
// A fresh data directory per test with ACCOUNTS.DAT created at the minimum key cost, and
// stations (a FileEnv with its open accounts file) to work on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/accounts.hpp"
#include "services/files/data_file.hpp"
#include "support/records.hpp"
#include "support/temp_dir.hpp"

namespace zor::files::testing {

using data::AccountsRecord;

inline const char* PASSWORD = "SECRET7";

struct Station {
    explicit Station(const std::filesystem::path& dir, const std::string& password = PASSWORD)
        : env(dir, password), file(env, data::ACCOUNTS) {
        env.useMinimumKdfCostForTests();
    }
    FileEnv env;
    TypedFile<AccountsRecord> file;
    AccountsRecord& rec() { return file.rec; }
};

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp.path();
        FileEnv creator(dir, PASSWORD);
        creator.useMinimumKdfCostForTests();
        ASSERT_EQ(DataFile::create(creator, data::ACCOUNTS), OK);
        station = std::make_unique<Station>(dir);
        station->file.open();
        ASSERT_EQ(station->file.error(), OK) << station->file.errorText();
    }
    void TearDown() override { station.reset(); }

    TypedFile<AccountsRecord>& acc() { return station->file; }

    // Adds an account and returns its record position.
    std::int32_t addAccount(std::int16_t code, std::string_view company, std::string_view locator = "") {
        auto& f = acc();
        return zor::testing::addRecord(f, [&] {
            f.rec.ACCTCODE = code;
            f.rec.COMPANY = company;
            f.rec.LOCATOR = locator;
        });
    }

    // Reads forward from the cursor to the end: the positions read.
    static std::vector<std::int32_t> readAll(DataFile& f, bool backwards = false) {
        std::vector<std::int32_t> seen;
        for (;;) {
            backwards ? f.previous() : f.next();
            if (f.error() != OK) break;
            seen.push_back(f.pointer());
        }
        EXPECT_EQ(f.error(), RECORD_NOT_FOUND);
        return seen;
    }

    zor::testing::TempDir tmp;  // removed with everything in it
    std::filesystem::path dir;
    std::unique_ptr<Station> station;
};

}  // namespace zor::files::testing
