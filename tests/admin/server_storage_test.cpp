// zoradmin with the files on a PostgreSQL server (a private one of the test's own): init makes
// them in a schema and names it in zor.toml, check, export and import work on them there, and
// migrate copies every record between a directory and the server and back, as stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "admin/admin_run.hpp"
#include "data/accounts.hpp"
#include "data/all_files.hpp"
#include "services/values/dates.hpp"
#include "support/damage.hpp"
#include "support/pg_server.hpp"
#include "support/temp_dir.hpp"

namespace zor::testing {
namespace {

namespace fs = std::filesystem;

std::vector<const files::FileLayout*> everyLayout() { return data::allLayouts(); }

// The sealed bodies of a file's records by position, read from the SQLite file itself.
std::map<std::int64_t, std::string> sealedBodies(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(file.string());
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT pos, body FROM records", -1, &stmt, nullptr);
    std::map<std::int64_t, std::string> bodies;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        bodies[sqlite3_column_int64(stmt, 0)] = std::string(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                                                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return bodies;
}

class ServerStorage : public ::testing::Test {
protected:
    void SetUp() override {
        dates::setTodaySource([] { return *dates::dayNumber(2026, 6, 15); });
    }
    void TearDown() override { dates::setTodaySource({}); }

    // A station directory of the installation in `from` (its settings and password file) whose
    // files are in `schema` on the server, or in the directory itself with no schema.
    fs::path stationDir(const fs::path& from, const std::string& name, const std::string& schema = "") {
        const fs::path dir = tmp / name;
        fs::create_directories(dir);
        for (const char* file : {"owner.key", "zor.toml"}) fs::copy_file(from / file, dir / file);
        fs::permissions(dir / "owner.key", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        if (!schema.empty())
            writeFile(dir / "zor.toml", readFile(dir / "zor.toml") +
                                            "\n[storage]\nengine = \"postgresql\"\nconnection = \"" + connection +
                                            "\"\nschema = \"" + schema + "\"\n");
        return dir;
    }

    TempDir tmp;
    PgServer& server = PgServer::shared();
    const std::string connection = server.socketConnection(server.createDatabase());
};

TEST_F(ServerStorage, InitOnTheServerNamesTheSchemaAndItsFilesCheckExportAndImport) {
    const fs::path dir = tmp / "office";
    auto init = admin({"init", dir.string(), "--postgresql", connection, "--schema", "office", "--orders", "300",
                       "--accounts", "30"});
    ASSERT_EQ(init.status, 0) << init.err;
    EXPECT_NE(init.out.find("in schema office on the PostgreSQL server with the demo company"), std::string::npos)
        << init.out;
    for (const auto& entry : data::ALL_FILES)
        EXPECT_FALSE(fs::exists(dir / entry.layout->fileName)) << entry.layout->fileName;
    auto settings = station::loadSettings(dir);
    ASSERT_TRUE(settings.ok()) << settings.error;
    EXPECT_EQ(settings.settings.storage.engine, files::Storage::Engine::Postgresql);
    EXPECT_EQ(settings.settings.storage.connection, connection);
    EXPECT_EQ(settings.settings.storage.schema, "office");

    auto check = admin({"check", dir.string()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    for (const char* expected : {"All files are sound", "ACCOUNTS.DAT: 30 record(s)", "ORDERS.DAT: 300 record(s)",
                                 "ORDERS.ORX: 300 record(s)"})
        EXPECT_NE(check.out.find(expected), std::string::npos) << expected << "\n" << check.out;

    // Every file exported from the server and imported into a second, empty schema.
    const fs::path copy = tmp / "copy";
    ASSERT_EQ(admin({"init", copy.string(), "--postgresql", connection, "--schema", "copy"}).status, 0);
    std::vector<data::DataFileEntry> entries(data::ALL_FILES.begin(), data::ALL_FILES.end());
    entries.insert(entries.end(), data::COMPANION_FILES.begin(), data::COMPANION_FILES.end());
    for (const auto& entry : entries) {
        const std::string name = data::layoutName(*entry.layout);
        SCOPED_TRACE(name);
        const fs::path csv = tmp / (std::string(entry.label) + ".csv");
        auto exported = admin({"export", (dir / name).string(), csv.string()});
        ASSERT_EQ(exported.status, 0) << exported.err;
        zor::testing::Run imported;
        if (name == "ORDERS.DAT") {  // import-orders writes the orders of the current directory
            const fs::path was = fs::current_path();
            fs::current_path(copy);
            imported = admin({"import-orders", csv.string()});
            fs::current_path(was);
        } else {
            imported = admin({"import", (copy / name).string(), csv.string()});
        }
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(images(copy, *entry.layout), images(dir, *entry.layout));
    }
}

// Every record arrives at its position with its body as it was sealed, a damaged one too;
// and back in a directory the stored bodies are the same bytes as in the first.
TEST_F(ServerStorage, MigrateThereAndBackKeepsEveryRecordAsStored) {
    const fs::path local = tmp / "local";
    ASSERT_EQ(admin({"init", local.string(), "--orders", "300", "--accounts", "30"}).status, 0);
    damageRecord(local / "ACCOUNTS.DAT", 7);
    std::map<const files::FileLayout*, std::vector<StoredRecord>> before;
    for (const auto* layout : everyLayout()) before[layout] = records(local, *layout);

    auto there = admin({"migrate", local.string(), connection, "--schema", "yard"});
    ASSERT_EQ(there.status, 0) << there.err;
    for (const char* expected : {"ACCOUNTS.DAT: 30 record(s) copied", "ORDERS.DAT: 300 record(s) copied",
                                 "ORDERS.ORX: 300 record(s) copied", "schema = \"yard\""})
        EXPECT_NE(there.out.find(expected), std::string::npos) << expected << "\n" << there.out;

    const fs::path onServer = stationDir(local, "station", "yard");
    for (const auto* layout : everyLayout()) EXPECT_EQ(records(onServer, *layout), before[layout]) << layout->fileName;
    auto check = admin({"check", onServer.string()});
    EXPECT_NE(check.out.find("ACCOUNTS.DAT: record 7 is damaged"), std::string::npos) << check.out;

    const fs::path back = stationDir(local, "back");
    auto home = admin({"migrate", connection, back.string(), "--schema", "yard"});
    ASSERT_EQ(home.status, 0) << home.err;
    for (const auto* layout : everyLayout()) EXPECT_EQ(records(back, *layout), before[layout]) << layout->fileName;
    for (const auto& entry : data::ALL_FILES)
        EXPECT_EQ(sealedBodies(back / entry.layout->fileName), sealedBodies(local / entry.layout->fileName))
            << entry.layout->fileName;
}

TEST_F(ServerStorage, MigrateRefusesWhatItCannotDoAndWritesNothingOver) {
    const fs::path local = tmp / "local";
    ASSERT_EQ(admin({"init", local.string(), "--accounts", "5"}).status, 0);
    ASSERT_EQ(admin({"migrate", local.string(), connection}).status, 0);
    const fs::path onServer = stationDir(local, "station", "zor");
    const auto accounts = images(onServer, data::ACCOUNTS);
    const std::string withPassword = connection + " password=s3cret";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string reason;
    };
    const Case cases[] = {
        {{"migrate", local.string(), connection}, 1, "ACCOUNTS.DAT exists in schema zor on the server"},
        {{"migrate", connection, local.string()}, 1, "exists in " + local.string()},
        {{"migrate", local.string(), withPassword}, 2, "must not hold a password"},
        {{"migrate", local.string(), (tmp / "other").string()}, 2, "between a directory and a PostgreSQL connection"},
        {{"migrate", local.string(), connection, "--schema", "Yard;"}, 2, "--schema must be"},
        {{"init", (tmp / "again").string(), "--postgresql", connection}, 1, "ACCOUNTS.DAT: FILE ALREADY EXISTS"},
        {{"rekey", onServer.string()}, 1, "rekey changes the SQLite files of a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto run = admin(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
    }
    EXPECT_EQ(images(onServer, data::ACCOUNTS), accounts);
    EXPECT_EQ(images(local, data::ACCOUNTS), accounts);
}

}  // namespace
}  // namespace zor::testing
