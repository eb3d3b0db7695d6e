#pragma once
// A fresh data directory per test with ACCOUNTS.DAT created at the minimum key cost, and
// stations (a FileEnv with its open accounts file) to work on it. FileTest runs on each
// engine in turn: SQLite files in the directory, or a fresh database of the test program's
// private PostgreSQL server.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/accounts.hpp"
#include "services/files/data_file.hpp"
#include "support/pg_server.hpp"
#include "support/pg_sql.hpp"
#include "support/records.hpp"
#include "support/temp_dir.hpp"

namespace zor::files::testing {

using data::AccountsRecord;

inline const char* PASSWORD = "SECRET7";

using Engine = Storage::Engine;

// database: the name of the fresh database on the PostgreSQL engine.
inline Storage storageFor(Engine engine, std::string* database = nullptr) {
    Storage storage;
    storage.engine = engine;
    if (engine == Engine::Postgresql) {
        auto& server = zor::testing::PgServer::shared();
        const std::string db = server.createDatabase();
        storage.connection = server.socketConnection(db);
        if (database) *database = db;
    }
    return storage;
}

inline std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgresql";
}

struct Station {
    explicit Station(const std::filesystem::path& dir, const Storage& storage = {},
                     const std::string& password = PASSWORD)
        : env(dir, password, KdfCost::standard(), storage), file(env, data::ACCOUNTS) {
        env.useMinimumKdfCostForTests();
    }
    FileEnv env;
    TypedFile<AccountsRecord> file;
    AccountsRecord& rec() { return file.rec; }
};

class FileTestBase : public ::testing::Test {
protected:
    virtual Engine engine() const = 0;
    void SetUp() override {
        dir = tmp.path();
        storage = storageFor(engine(), &database);
        createAndOpenAccounts();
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

    // SQL run on a file's store behind the file layer's back, as a tool, an accident or
    // someone with write access but not the password would. In sql, {records}, {meta},
    // {holds} and {quarantine} name the file's tables ({table:ORX_records} any other),
    // {index:NAME} the index of a key
    // (where DROP INDEX names it) and {newindex:NAME} its name in a CREATE INDEX. The first
    // column of the first row comes back ("" without one).
    std::string onStore(const std::string& file, std::string sql) {
        const bool pg = storage.engine == Engine::Postgresql;
        const std::string schema = "\"" + storage.schema + "\".";
        auto replaceAll = [&](const std::string& token, const auto& by) {
            for (std::size_t at; (at = sql.find(token)) != std::string::npos;) {
                const std::size_t end = sql.find('}', at);
                sql.replace(at, end + 1 - at, by(sql.substr(at + token.size(), end - at - token.size())));
            }
        };
        replaceAll("{index:", [&](const std::string& key) {
            return pg ? schema + "\"" + file + ":ix_" + key + "\"" : "ix_" + key;
        });
        replaceAll("{newindex:",
                   [&](const std::string& key) { return pg ? "\"" + file + ":ix_" + key + "\"" : "ix_" + key; });
        replaceAll("{table:",
                   [&](const std::string& table) { return pg ? schema + "\"" + file + ":" + table + "\"" : table; });
        for (const char* table : {"records", "meta", "holds", "quarantine"})
            replaceAll("{" + std::string(table), [&](const std::string&) {
                return pg ? schema + "\"" + file + ":" + table + "\"" : std::string(table);
            });
        if (pg) return zor::testing::pgValue(storage.connection, sql);
        sqlite3* db = nullptr;
        std::string value;
        EXPECT_EQ(sqlite3_open((dir / file).c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        auto first = [](void* out, int, char** values, char**) {
            auto& v = *static_cast<std::string*>(out);
            if (v.empty() && values[0]) v = values[0];
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), first, &value, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return value;
    }
    // Values as each engine keeps them in meta (texts and numbers as bytes on a server) and
    // in the key columns.
    std::string metaText(const std::string& text) const {
        return storage.engine == Engine::Postgresql ? "'" + text + "'::bytea" : "'" + text + "'";
    }
    std::string metaNumber(std::uint64_t n) const {
        return storage.engine == Engine::Postgresql ? metaText(std::to_string(n)) : std::to_string(n);
    }
    std::string keyText(const std::string& text) const {
        return storage.engine == Engine::Postgresql ? "'" + text + "'::bytea" : "CAST('" + text + "' AS BLOB)";
    }
    std::string hexOf(const std::string& column) const {
        return storage.engine == Engine::Postgresql ? "encode(" + column + ", 'hex')" : "lower(hex(" + column + "))";
    }
    // The accounts file gone from its store; the fixture's station closes it first.
    void removeAccounts() {
        station.reset();
        if (storage.engine == Engine::Postgresql)
            zor::testing::pgValue(storage.connection, "DROP SCHEMA \"" + storage.schema + "\" CASCADE");
        else
            for (const char* part : {"", "-wal", "-shm"})
                std::filesystem::remove(dir.string() + "/ACCOUNTS.DAT" + part);
    }
    // The accounts file made anew, empty, and opened by the fixture's station.
    void accountsAnew() {
        removeAccounts();
        createAndOpenAccounts();
    }
    void createAndOpenAccounts() {
        FileEnv creator(dir, PASSWORD, KdfCost::standard(), storage);
        creator.useMinimumKdfCostForTests();
        ASSERT_EQ(DataFile::create(creator, data::ACCOUNTS), OK);
        station = std::make_unique<Station>(dir, storage);
        station->file.open();
        ASSERT_EQ(station->file.error(), OK) << station->file.errorText();
    }

    zor::testing::TempDir tmp;  // removed with everything in it
    std::filesystem::path dir;
    Storage storage;
    std::string database;  // on PostgreSQL
    std::unique_ptr<Station> station;
};

// On each engine: INSTANTIATE_TEST_SUITE_P(Engines, Suite, ENGINES, engineName).
class FileTest : public FileTestBase, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return GetParam(); }
};
inline const auto ENGINES = ::testing::Values(Engine::Sqlite, Engine::Postgresql);

// What only one engine has: the SQLite files themselves, or the server's connections.
class SqliteFileTest : public FileTestBase {
protected:
    Engine engine() const override { return Engine::Sqlite; }
};
class PgFileTest : public FileTestBase {
protected:
    Engine engine() const override { return Engine::Postgresql; }
};

}  // namespace zor::files::testing
