// Replacing the files of an installation on a server at once: the work schema takes the
// installation schema's place only while no station has a file open and no file changed
// since it was noted for its copy; one replacement at a time.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <thread>

#include "file_fixture.hpp"
#include "services/files/pg_engine.hpp"
#include "services/files/schema_swap.hpp"
#include "support/pg_sql.hpp"

namespace zor::files::testing {
namespace {

class SchemaSwapTest : public PgFileTest {
protected:
    // The swap of the accounts file, noted, and a new accounts file made in the work schema
    // under another password with one record.
    void prepare(SchemaSwap& swap) {
        std::string text;
        ASSERT_EQ(swap.lock(text), OK) << text;
        ASSERT_EQ(swap.start(text), OK) << text;
        ASSERT_EQ(swap.noteBeforeCopy(data::ACCOUNTS, text), OK) << text;
        FileEnv creator(dir, "NEWSECRET", KdfCost::standard(), swap.work());
        creator.useMinimumKdfCostForTests();
        ASSERT_EQ(DataFile::create(creator, data::ACCOUNTS), OK);
        Station fresh(dir, swap.work(), "NEWSECRET");
        fresh.file.open();
        ASSERT_EQ(fresh.file.error(), OK) << fresh.file.errorText();
        zor::testing::addRecord(fresh.file, [&] { fresh.rec().ACCTCODE = 9; });
    }
    int opensWith(const std::string& password) {
        Station s(dir, storage, password);
        s.file.open();
        return s.file.error();
    }
};

TEST_F(SchemaSwapTest, SwapsOnlyWhileNoStationHasTheFilesAndNoneChanged) {
    addAccount(1, "BEFORE");
    acc().close();
    enum class Meanwhile { Nothing, AStationWroteAndLeft, AStationIsOpen };
    struct Case {
        Meanwhile meanwhile;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {Meanwhile::AStationWroteAndLeft, EXCLUSIVE_ACCESS, "ACCOUNTS.DAT changed while it was copied"},
        {Meanwhile::AStationIsOpen, EXCLUSIVE_ACCESS, ""},
        {Meanwhile::Nothing, OK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.meanwhile));
        SchemaSwap swap(storage, {&data::ACCOUNTS});
        prepare(swap);
        std::unique_ptr<Station> other;
        if (c.meanwhile != Meanwhile::Nothing) {
            other = std::make_unique<Station>(dir, storage);
            other->file.open();
            ASSERT_EQ(other->file.error(), OK);
        }
        if (c.meanwhile == Meanwhile::AStationWroteAndLeft) {
            zor::testing::addRecord(other->file, [&] { other->rec().ACCTCODE = 2; });
            other.reset();
        }
        std::string text;
        EXPECT_EQ(swap.swap(text), c.code);
        EXPECT_EQ(text, c.text);
        other.reset();
        if (c.code != OK) {
            EXPECT_EQ(opensWith(PASSWORD), OK) << "the old files stay";
            ASSERT_EQ(swap.removeWork(text), OK) << text;
        }
    }
    EXPECT_EQ(opensWith(PASSWORD), WRONG_PASSWORD);
    Station after(dir, storage, "NEWSECRET");
    after.file.open();
    ASSERT_EQ(after.file.error(), OK);
    EXPECT_EQ(after.file.records(), 1);
}

// Until a query of the server gives `want`, for up to ten seconds.
bool comesTo(const std::string& connection, const std::string& sql, const std::string& want) {
    for (int tries = 0; tries < 1000; ++tries) {
        if (zor::testing::pgValue(connection, sql) == want) return true;
        ::usleep(10000);
    }
    return false;
}

// A station that comes while the swap waits for its locks (here behind a transaction of
// someone else's) is seen once they are held: the swap is refused, and the station has the
// old files.
TEST_F(SchemaSwapTest, AStationThatComesWhileTheSwapTakesItsLocksStopsIt) {
    addAccount(1, "BEFORE");
    acc().close();
    SchemaSwap swap(storage, {&data::ACCOUNTS});
    prepare(swap);
    PGconn* other = PQconnectdb(storage.connection.c_str());
    PQclear(PQexec(other, "BEGIN; SELECT count(*) FROM \"zor\".\"ACCOUNTS.DAT:holds\""));

    const std::string stationsOfTheFile = "SELECT count(*) FROM pg_stat_activity WHERE application_name = '" +
                                          PgEngine::applicationName(storage, data::ACCOUNTS) + "'";
    ASSERT_TRUE(comesTo(storage.connection, stationsOfTheFile, "0")) << "the fixture's station has gone";
    int swapped = -1;
    std::string text;
    std::thread swapping([&] { swapped = swap.swap(text); });
    EXPECT_TRUE(comesTo(storage.connection,
                        "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'zoradmin' AND "
                        "wait_event_type = 'Lock'",
                        "1"));
    int opened = -1;
    std::thread opening([&] {
        Station late(dir, storage);
        late.file.open();
        opened = late.file.error();
        late.file.getAt(1);
        if (opened == OK) opened = late.file.error();
    });
    EXPECT_TRUE(comesTo(storage.connection, stationsOfTheFile, "1"));
    PQclear(PQexec(other, "COMMIT"));
    swapping.join();
    opening.join();
    PQfinish(other);
    EXPECT_EQ(swapped, EXCLUSIVE_ACCESS);
    EXPECT_EQ(opened, OK) << "the late station reads the old files with the old password";
    EXPECT_EQ(opensWith(PASSWORD), OK);
}

TEST_F(SchemaSwapTest, OneAtATimeAndOnlyItsOwnWorkIsLeftOver) {
    acc().close();
    SchemaSwap first(storage, {&data::ACCOUNTS}), second(storage, {&data::ACCOUNTS});
    std::string text;
    ASSERT_EQ(first.lock(text), OK) << text;
    ASSERT_EQ(first.start(text), OK) << text;
    EXPECT_EQ(second.lock(text), EXCLUSIVE_ACCESS);

    // A schema of the work's name that something else made is neither left-over work nor
    // written into.
    zor::testing::pgValue(storage.connection, "CREATE SCHEMA office_rekey");
    Storage office = storage;
    office.schema = "office";
    SchemaSwap other(office, {&data::ACCOUNTS});
    ASSERT_EQ(other.lock(text), OK) << text;
    int code = -1;
    EXPECT_FALSE(other.workLeft(text, code));
    EXPECT_EQ(code, OK);
    EXPECT_TRUE(first.workLeft(text, code));
    EXPECT_EQ(other.start(text), FILE_EXISTS);
    EXPECT_EQ(
        zor::testing::pgValue(storage.connection, "SELECT count(*) FROM pg_namespace WHERE nspname = 'office_rekey'"),
        "1");
}

}  // namespace
}  // namespace zor::files::testing
