// zoradmin with the files on a PostgreSQL server (a private one of the test's own): init makes
// them in a schema and names it in zor.toml, check, export and import work on them there, and
// migrate copies every record between a directory and the server and back, as stored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admin/admin_run.hpp"
#include "data/accounts.hpp"
#include "data/all_files.hpp"
#include "data/order_extras.hpp"
#include "data/orders.hpp"
#include "services/values/dates.hpp"
#include "station/rekey_journal.hpp"
#include "station/server_rekey.hpp"
#include "support/damage.hpp"
#include "support/pg_server.hpp"
#include "support/pg_sql.hpp"
#include "support/temp_dir.hpp"

namespace zor::testing {
namespace {

namespace fs = std::filesystem;

// The list includes the companion ORX, which the rekey test looks up with at(). Maps built from it
// are keyed by the layout's address, so a lookup needs the same layout object and not an equal
// copy.
std::vector<const files::FileLayout*> everyLayout() { return data::allLayouts(); }

// The sealed bodies of a file's records by position, read from the SQLite file itself.
std::map<std::int64_t, std::string> sealedBodies(const fs::path& file) {
    sqlite3* db = nullptr;
    // Opened read-only, so a missing file is an error here and is not created as an empty
    // database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(file.string());
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT pos, body FROM records", -1, &stmt, nullptr);
    std::map<std::int64_t, std::string> bodies;
    // SQLite owns the blob only until the next step, so each body is copied. The copy takes its
    // length from the column, since sealed bytes may contain zeros.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        bodies[sqlite3_column_int64(stmt, 0)] = std::string(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                                                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // an unfinalized statement.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return bodies;
}

// The file opened as the directory's zor.toml says.
struct OpenedFile {
    // Either failure throws, so an OpenedFile that exists has its file open and the helpers below
    // need not check for that.
    OpenedFile(const fs::path& dir, const files::FileLayout& layout) {
        std::string problem;
        inst = admin::openInstallation(dir, problem, noPrompt);
        if (!inst) throw std::runtime_error(problem);
        opened = std::make_unique<admin::AdminFile>(*inst->env, layout);
        if (auto why = opened->open(); !why.empty()) throw std::runtime_error(why);
    }
    files::DataFile& file() { return opened->file(); }
    // Declared before the file that is built on its env: members are destroyed in reverse order,
    // so the file goes while the env is still there.
    std::unique_ptr<admin::Installation> inst;
    std::unique_ptr<admin::AdminFile> opened;
};

// Deletes the last n accounts; the highest position the file had.
std::int32_t deleteLastAccounts(const fs::path& dir, int n) {
    OpenedFile accounts(dir, data::ACCOUNTS);
    files::DataFile& file = accounts.file();
    // Setting the record order and stepping back lands on the record with the highest position.
    // The same pair is repeated after each deletion to find the new last record.
    file.set(files::RECORD_ORDER);
    file.previous();
    // Read before anything is deleted, so it stays the highest position given out even though that
    // record is about to go.
    const std::int32_t last = file.pointer();
    // Each round ends by stepping to the next record to delete, the last round too. The file must
    // therefore hold more than n accounts, or the error check after the loop fails.
    for (int i = 0; i < n && file.error() == files::OK; ++i) {
        file.del();
        file.set(files::RECORD_ORDER);
        file.previous();
    }
    EXPECT_EQ(file.error(), files::OK) << file.errorText();
    return last;
}

// Adds an account; its position.
std::int32_t addAccount(const fs::path& dir, std::int16_t code) {
    OpenedFile accounts(dir, data::ACCOUNTS);
    files::DataFile& file = accounts.file();
    // The image is cleared first, so the new record has nothing in it but the account code set
    // next.
    file.clear();
    reinterpret_cast<data::AccountsRecord*>(accounts.opened->image())->ACCTCODE = code;
    file.add();
    EXPECT_EQ(file.error(), files::OK) << file.errorText();
    // After the add the file stands on the new record, so this is the position it was given.
    return file.pointer();
}

class ServerStorage : public ::testing::Test {
protected:
    void SetUp() override {
        // Today is fixed at 15 June 2026, so what the tests make and check does not depend on the
        // day they run.
        dates::setTodaySource([] { return *dates::dayNumber(2026, 6, 15); });
    }
    // The source is set for the whole process, so it is taken out again for the tests that come
    // after.
    void TearDown() override { dates::setTodaySource({}); }

    // A station directory of the installation in `from` (its settings and password file) whose
    // files are in `schema` on the server, or in the directory itself with no schema.
    fs::path stationDir(const fs::path& from, const std::string& name, const std::string& schema = "") {
        const fs::path dir = tmp / name;
        fs::create_directories(dir);
        // The records stay sealed under the password of the installation they came from, so its
        // owner.key has to come along with the settings.
        for (const char* file : {"owner.key", "zor.toml"}) fs::copy_file(from / file, dir / file);
        // A password file that its group or others may read is refused, so the copy is cut down to
        // read and write for its owner.
        fs::permissions(dir / "owner.key", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        // The table is appended at the end, so the settings copied before it keep their place.
        // TOML does not allow a table to be defined twice, so the zor.toml in `from` must have no
        // [storage] table of its own; pass the directory of a local installation.
        if (!schema.empty())
            writeFile(dir / "zor.toml", readFile(dir / "zor.toml") +
                                            "\n[storage]\nengine = \"postgresql\"\nconnection = \"" + connection +
                                            "\"\nschema = \"" + schema + "\"\n");
        return dir;
    }

    // Whether the schema a rekey writes its new files into is on the server.
    bool workSchemaThere(const std::string& schema) {
        // count(*) gives one row even when nothing matches, so the answer is "0" or "1" and not an
        // empty result.
        return pgValue(connection, "SELECT count(*) FROM pg_namespace WHERE nspname = '" + schema + "_rekey'") == "1";
    }

    TempDir tmp;
    PgServer& server = PgServer::shared();
    // Must stay below server, which it uses while the members are initialised. The fixture is
    // built anew for each test, so each has its own database and two tests can both use the schema
    // name office.
    const std::string connection = server.socketConnection(server.createDatabase());
};

TEST_F(ServerStorage, InitOnTheServerNamesTheSchemaAndItsFilesCheckExportAndImport) {
    const fs::path dir = tmp / "office";
    auto init = admin({"init", dir.string(), "--postgresql", connection, "--schema", "office", "--orders", "300",
                       "--accounts", "30"});
    ASSERT_EQ(init.status, 0) << init.err;
    EXPECT_NE(init.out.find("in schema office on the PostgreSQL server with the demo company"), std::string::npos)
        << init.out;
    // With the storage on the server, none of the data files may turn up in the directory as well.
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
    // Without --orders and --accounts the files are made with no records, so what is compared
    // later came in by import alone.
    ASSERT_EQ(admin({"init", copy.string(), "--postgresql", connection, "--schema", "copy"}).status, 0);
    std::vector<data::DataFileEntry> entries(data::ALL_FILES.begin(), data::ALL_FILES.end());
    entries.insert(entries.end(), data::COMPANION_FILES.begin(), data::COMPANION_FILES.end());
    for (const auto& entry : entries) {
        const std::string name = data::layoutName(*entry.layout);
        SCOPED_TRACE(name);
        const fs::path csv = tmp / (std::string(entry.label) + ".csv");
        // The path names no data file on disk here. Its directory leads to the zor.toml that names
        // the schema, and its last part says which file is meant.
        auto exported = admin({"export", (dir / name).string(), csv.string()});
        ASSERT_EQ(exported.status, 0) << exported.err;
        zor::testing::Run imported;
        if (name == "ORDERS.DAT") {  // import-orders writes the orders of the current directory
            // The current directory belongs to the whole process. It is put back before the status
            // is asserted, because a failed ASSERT leaves the test at once and would keep later
            // tests in the copy.
            const fs::path was = fs::current_path();
            fs::current_path(copy);
            imported = admin({"import-orders", csv.string()});
            fs::current_path(was);
        } else {
            imported = admin({"import", (copy / name).string(), csv.string()});
        }
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Comparing the record images also shows that the CSV text lost nothing on the way out and
        // in.
        EXPECT_EQ(images(copy, *entry.layout), images(dir, *entry.layout));
    }
}

// Every record arrives at its position with its body as it was sealed, a damaged one too;
// and back in a directory the stored bodies are the same bytes as in the first.
TEST_F(ServerStorage, MigrateThereAndBackKeepsEveryRecordAsStored) {
    const fs::path local = tmp / "local";
    ASSERT_EQ(admin({"init", local.string(), "--orders", "300", "--accounts", "30"}).status, 0);
    // The damage and the deletions come before the snapshot below, so `before` holds the damaged
    // record as it is stored and lacks the two deleted ones.
    damageRecord(local / "ACCOUNTS.DAT", 7);
    const std::int32_t highest = deleteLastAccounts(local, 2);
    std::map<const files::FileLayout*, std::vector<StoredRecord>> before;
    for (const auto* layout : everyLayout()) before[layout] = records(local, *layout);

    auto there = admin({"migrate", local.string(), connection, "--schema", "yard"});
    ASSERT_EQ(there.status, 0) << there.err;
    // 30 accounts less the 2 deleted make 28, and the damaged record 7 is counted among them
    // because it is copied like the others.
    for (const char* expected : {"ACCOUNTS.DAT: 28 record(s) copied", "ORDERS.DAT: 300 record(s) copied",
                                 "ORDERS.ORX: 300 record(s) copied", "schema = \"yard\""})
        EXPECT_NE(there.out.find(expected), std::string::npos) << expected << "\n" << there.out;

    const fs::path onServer = stationDir(local, "station", "yard");
    for (const auto* layout : everyLayout()) EXPECT_EQ(records(onServer, *layout), before[layout]) << layout->fileName;
    auto check = admin({"check", onServer.string()});
    // The damage must still be found on the server: a copy that left the record out or sealed it
    // anew would hide it.
    EXPECT_NE(check.out.find("ACCOUNTS.DAT: record 7 is damaged"), std::string::npos) << check.out;

    // This directory has only the settings and the password file. Data files already in it would
    // make migrate refuse.
    const fs::path back = stationDir(local, "back");
    auto home = admin({"migrate", connection, back.string(), "--schema", "yard"});
    ASSERT_EQ(home.status, 0) << home.err;
    for (const auto* layout : everyLayout()) EXPECT_EQ(records(back, *layout), before[layout]) << layout->fileName;
    // This goes below the file layer and compares the stored bytes, so a record opened and sealed
    // again on the way would show even if its contents were the same.
    for (const auto& entry : data::ALL_FILES)
        EXPECT_EQ(sealedBodies(back / entry.layout->fileName), sealedBodies(local / entry.layout->fileName))
            << entry.layout->fileName;

    // The positions of the deleted last accounts are not given again, there or back.
    EXPECT_EQ(addAccount(onServer, 32000), highest + 1);
    // If the next position were worked out from the records still there, deleting positions 29 and
    // 30 would make 29 the next one; the counter has to travel with the file to give 31. The
    // accounts are added last because they change the copies compared above.
    EXPECT_EQ(addAccount(back, 32000), highest + 1);
}

TEST_F(ServerStorage, MigrateRefusesWhatItCannotDoAndWritesNothingOver) {
    const fs::path local = tmp / "local";
    ASSERT_EQ(admin({"init", local.string(), "--accounts", "5"}).status, 0);
    // No --schema is given, so the files go to the schema zor, which the station directory below
    // and the first refusal both name.
    ASSERT_EQ(admin({"migrate", local.string(), connection}).status, 0);
    const fs::path onServer = stationDir(local, "station", "zor");
    const auto accounts = images(onServer, data::ACCOUNTS);
    const std::string withPassword = connection + " password=s3cret";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string reason;
    };
    // Status 2 is for arguments that are wrong in themselves: a password in the connection, two
    // directories, a bad schema name. Status 1 is for a sound request that meets files already
    // there. The last case names no schema either, so init runs into the files in zor.
    const Case cases[] = {
        {{"migrate", local.string(), connection}, 1, "ACCOUNTS.DAT exists in schema zor on the server"},
        {{"migrate", connection, local.string()}, 1, "exists in " + local.string()},
        {{"migrate", local.string(), withPassword}, 2, "must not hold a password"},
        {{"migrate", local.string(), (tmp / "other").string()}, 2, "between a directory and a PostgreSQL connection"},
        {{"migrate", local.string(), connection, "--schema", "Yard;"}, 2, "--schema must be"},
        {{"init", (tmp / "again").string(), "--postgresql", connection}, 1, "ACCOUNTS.DAT: FILE ALREADY EXISTS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto run = admin(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // Checked for every case, though only one holds the password: its refusal must give the
        // reason without repeating the connection text.
        EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
    }
    // Looked at once after all the refusals. Both sides are held against the same images, since
    // the first migrate made them equal.
    EXPECT_EQ(images(onServer, data::ACCOUNTS), accounts);
    EXPECT_EQ(images(local, data::ACCOUNTS), accounts);
}

// The first line of a password file.
std::string passwordIn(const fs::path& file) {
    const std::string text = readFile(file);
    // With no line end in the file, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('\n'));
}

// What each data file of the installation in dir gives when opened with `password`.
std::vector<int> openCodes(const fs::path& dir, const std::string& password) {
    // Gives codes instead of throwing, because a wrong password is an expected answer here. The
    // storage settings are passed on, so the files are looked for where zor.toml says and not
    // always in the directory.
    auto settings = station::loadSettings(dir);
    if (!settings.ok()) throw std::runtime_error(settings.error);
    files::FileEnv env(dir, password, files::KdfCost::minimum(), settings.settings.storage);
    std::vector<int> codes;
    for (const auto& entry : data::ALL_FILES) {
        // The file works on this buffer, so it is declared first and outlives the file.
        std::vector<unsigned char> image(entry.layout->recordLength);
        files::DataFile file(env, *entry.layout, image.data());
        file.open();
        codes.push_back(file.error());
    }
    return codes;
}

std::map<const files::FileLayout*, std::vector<std::string>> everyImage(const fs::path& dir) {
    std::map<const files::FileLayout*, std::vector<std::string>> all;
    // The files are opened with the password that owner.key holds at the time. Equal results
    // before and after a rekey therefore show that the records are the same and that the new
    // password opens them.
    for (const auto* layout : everyLayout()) all[layout] = images(dir, *layout);
    return all;
}

TEST_F(ServerStorage, RekeyOnTheServerEnciphersEveryFileAnewAllOrNone) {
    const fs::path dir = tmp / "office";
    ASSERT_EQ(admin({"init", dir.string(), "--postgresql", connection, "--schema", "office", "--orders", "60",
                     "--accounts", "12"})
                  .status,
              0);
    const auto before = everyImage(dir);
    // One ORX record for each of the 60 orders. This makes sure that the later comparison covers
    // the companion file with records in it.
    ASSERT_EQ(before.at(&data::ORX).size(), 60u);
    const std::string oldPassword = passwordIn(dir / "owner.key");

    {  // refused while a station has a file open
        // The block ends the station's hold on the file: its open ORDERS file and its env are gone
        // at the closing brace, and without that the rekeys below would be refused too.
        std::string problem;
        auto station = admin::openInstallation(dir, problem, noPrompt);
        ASSERT_TRUE(station) << problem;
        std::vector<unsigned char> image(data::ORDERS.recordLength);
        files::DataFile open(*station->env, data::ORDERS, image.data());
        open.open();
        ASSERT_EQ(open.error(), 0);
        auto run = admin({"rekey", dir.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("EXCLUSIVE ACCESS REQUIRED"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Nothing was changed"), std::string::npos) << run.err;
        EXPECT_EQ(passwordIn(dir / "owner.key"), oldPassword);
    }
    // refused over a record that does not open, naming it; flipped back after
    damageOnServer(connection, "office", "ACCOUNTS.DAT:records", 5);
    auto damaged = admin({"rekey", dir.string()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("ACCOUNTS.DAT"), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("record 5"), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("Nothing was changed"), std::string::npos) << damaged.err;
    EXPECT_EQ(passwordIn(dir / "owner.key"), oldPassword);
    // A refusal halfway must also take away the schema with the files copied so far.
    EXPECT_FALSE(workSchemaThere("office"));
    // The same call flips the same bytes again, which restores record 5. Without it the rekey
    // below would be refused as well.
    damageOnServer(connection, "office", "ACCOUNTS.DAT:records", 5);

    auto run = admin({"rekey", dir.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("now open with the new owner password"), std::string::npos) << run.out;
    const std::string newPassword = passwordIn(dir / "owner.key");
    EXPECT_NE(newPassword, oldPassword);
    // The staged password is there only while a rekey is under way; one left behind would make the
    // next start look for an interrupted rekey.
    EXPECT_FALSE(fs::exists(station::stagedPassword(dir / "owner.key")));
    EXPECT_FALSE(workSchemaThere("office"));
    EXPECT_EQ(everyImage(dir), before);
    // The whole list is compared, so a single file still under the old password fails the test.
    EXPECT_EQ(openCodes(dir, oldPassword), std::vector<int>(data::ALL_FILES.size(), files::WRONG_PASSWORD));
    EXPECT_EQ(openCodes(dir, newPassword), std::vector<int>(data::ALL_FILES.size(), files::OK));
    auto check = admin({"check", dir.string()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// zoradmin rekey killed (its own test hook raises SIGKILL after the Nth step): after a file's
// copy, after the staged password (the last step before the swap), after the swap. The next
// check, or a program's start where a staged password is there, undoes or finishes it, and
// the files open whole under one password.
TEST_F(ServerStorage, RekeyKilledBeforeOrAfterItsSwapLeavesOneWholeInstallation) {
    struct Case {
        int step;
        bool programStartsFirst;
        const char* said;
        bool newPassword;
    };
    // One step is counted for each file copied, so step 3 falls among the copies, files + 1 is the
    // staged password and files + 2 is the swap. The swap decides: stopped before it, the rekey is
    // undone and the old password stays; stopped after it, the rekey is finished with the new one.
    // At step 3 no password is staged yet, so that case goes to check alone.
    const int files = static_cast<int>(data::ALL_FILES.size());
    const Case cases[] = {
        {3, false, "undone", false},
        {files + 1, true, "undone", false},
        {files + 2, true, "finished", true},
        {files + 2, false, "finished", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Two cases stop at the same step, and the added p keeps their schemas and directories
        // apart.
        const std::string schema = "stopped" + std::to_string(c.step) + (c.programStartsFirst ? "p" : "");
        const fs::path dir = tmp / schema;
        ASSERT_EQ(admin({"init", dir.string(), "--postgresql", connection, "--schema", schema, "--orders", "30",
                         "--accounts", "8"})
                      .status,
                  0);
        const auto before = everyImage(dir);
        const std::string oldPassword = passwordIn(dir / "owner.key");

        // The rekey runs as a process of its own, because the SIGKILL would otherwise end the test
        // program.
        const std::string zoradmin = std::string(ZOR_BINARY_DIR) + "/zoradmin",
                          stop = "ZOR_REKEY_STOP_AFTER_STEP=" + std::to_string(c.step);
        // The list holds pointers only, into environ and into `stop`, so `stop` must live until
        // the spawn. The stop step is given to the child alone, and the rekeys run inside this
        // process do not see it. The closing null marks the end of the list.
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(const_cast<char*>(stop.c_str()));
        env.push_back(nullptr);
        const std::string dirArg = dir.string();
        char* argv[] = {const_cast<char*>("zoradmin"), const_cast<char*>("rekey"), const_cast<char*>(dirArg.c_str()),
                        nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, zoradmin.c_str(), &quiet, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The signal is checked, because a rekey that ran to its end without being stopped would
        // leave nothing to recover and the rest would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // Before the swap the work schema still holds the new files; once the swap is done it is
        // gone.
        EXPECT_EQ(workSchemaThere(schema), !c.newPassword);

        if (c.programStartsFirst) {
            auto settings = station::loadSettings(dir);
            ASSERT_TRUE(settings.ok()) << settings.error;
            std::string detail;
            EXPECT_EQ(station::finishInterruptedServerRekey(settings.settings, false, detail),
                      c.newPassword ? station::RekeyRecovery::Finished : station::RekeyRecovery::RolledBack);
            EXPECT_NE(detail.find(c.said), std::string::npos) << detail;
        }
        auto check = admin({"check", dir.string()});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        // Only the one that does the recovery reports it. When the program's start has already
        // done it, check must find nothing to undo or finish and stay silent about it.
        EXPECT_EQ(check.out.find(c.said) != std::string::npos, !c.programStartsFirst) << check.out;
        EXPECT_FALSE(workSchemaThere(schema));
        EXPECT_FALSE(fs::exists(station::stagedPassword(dir / "owner.key")));
        EXPECT_EQ(passwordIn(dir / "owner.key") != oldPassword, c.newPassword);
        // The records must be the same whichever way it ended; only the password that opens them
        // differs.
        EXPECT_EQ(everyImage(dir), before);
    }
}

}  // namespace
}  // namespace zor::testing
