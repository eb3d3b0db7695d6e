// What only a database server gives: a hold dies with its station's connection, stations on
// other machines (here over TCP) see each other's commits through their read caches, and a
// station goes on after the server was restarted under it, which keeps every save that had
// returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>

#include "file_fixture.hpp"
#include "services/files/pg_handle.hpp"

namespace zor::files::testing {
namespace {

using data::ACC_CODEKEY;
using data::ACC_NAMEKEY;

class ServerStations : public PgFileTest {
protected:
    Storage overTcp() const {
        Storage tcp = storage;
        tcp.connection = zor::testing::PgServer::shared().tcpConnection(database);
        return tcp;
    }
};

TEST_F(ServerStations, AStationKilledWhileHoldingARecordFreesItAtOnce) {
    const auto pos = addAccount(1, "KILLED");
    acc().close();  // no connection crosses the fork
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Station s(dir, storage);
        s.file.open();
        s.file.hold();
        s.file.getAt(pos);
        const char ok = s.file.error() == OK ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        for (;;) pause();  // holds it until killed
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    acc().open();
    ASSERT_EQ(acc().error(), OK);
    acc().hold(0);
    acc().getAt(pos);
    EXPECT_EQ(acc().error(), RECORD_HELD);
    ASSERT_EQ(acc().holdsNow().size(), 1u);

    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Long before the lock time-out (60 s): the hold went with the killed station's connection.
    acc().hold(10);
    acc().getAt(pos);
    EXPECT_EQ(acc().error(), OK) << acc().errorText();
    const auto holds = acc().holdsNow();
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].station, station->env.stationId());
    for (int fd : ready) close(fd);
}

// A save is on the server when it returns: after a crash of the server (stopped at once) the
// record is there; a bulk load the station had not committed when it went leaves nothing.
TEST_F(ServerStations, ASaveOutlivesACrashOfTheServerAndALoadNotCommittedLeavesNothing) {
    const auto pos = addAccount(1, "SAVED");
    acc().getAt(pos);
    acc().rec.COMPANY = "SAVED AND CHANGED";
    acc().put();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    acc().beginBulk();
    for (std::int16_t code = 2; code < 40; ++code) {
        acc().clear();
        acc().rec.ACCTCODE = code;
        acc().bulkAdd();
        ASSERT_EQ(acc().error(), OK) << acc().errorText();
    }
    zor::testing::PgServer::shared().restart();
    station.reset();

    Station after(dir, storage);
    after.file.open();
    ASSERT_EQ(after.file.error(), OK) << after.file.errorText();
    EXPECT_EQ(after.file.records(), 1);
    after.file.getAt(pos);
    ASSERT_EQ(after.file.error(), OK) << after.file.errorText();
    EXPECT_EQ(after.rec().COMPANY.trimmed(), "SAVED AND CHANGED");
}

// The rows a read of the record at pos fetched from the server (0: it came from the cache).
std::int64_t fetchedBy(Station& s, std::int32_t pos) {
    const auto before = s.file.rowsFetched();
    s.file.getAt(pos);
    EXPECT_EQ(s.file.error(), OK) << s.file.errorText();
    return s.file.rowsFetched() - before;
}

constexpr std::chrono::seconds CHANGE_TOLD{5};

TEST_F(ServerStations, StationsOverTcpSeeEachOthersCommitsThroughTheirReadCaches) {
    const auto pos = addAccount(7, "FIRST");
    Station a(dir, overTcp()), b(dir, overTcp());
    for (Station* s : {&a, &b}) {
        s->file.open();
        ASSERT_EQ(s->file.error(), OK) << s->file.errorText();
    }
    EXPECT_EQ(fetchedBy(a, pos), 1);
    EXPECT_EQ(fetchedBy(a, pos), 0);  // from the cache: nothing changed
    EXPECT_FALSE(a.file.awaitChange(std::chrono::milliseconds(50)));

    b.file.hold();
    b.file.getAt(pos);
    b.rec().COMPANY = "SECOND";
    b.file.put();
    ASSERT_EQ(b.file.error(), OK);
    ASSERT_TRUE(a.file.awaitChange(CHANGE_TOLD));
    EXPECT_EQ(fetchedBy(a, pos), 1);  // the cache let go of the old record
    EXPECT_EQ(a.rec().COMPANY, "SECOND");

    // A look-up by key the cache knows the answer of, and a delete by the other station.
    a.file.clear();
    a.rec().ACCTCODE = 7;
    a.file.get(ACC_CODEKEY);
    ASSERT_EQ(a.file.error(), OK);
    b.file.getAt(pos);
    b.file.del();
    ASSERT_EQ(b.file.error(), OK);
    ASSERT_TRUE(a.file.awaitChange(CHANGE_TOLD));
    a.file.clear();
    a.rec().ACCTCODE = 7;
    a.file.get(ACC_CODEKEY);
    EXPECT_EQ(a.file.error(), RECORD_NOT_FOUND);
}

// A connection asked for ahead, as a program opening several files asks for them all at once,
// is the one the open takes: the file reads and is told of another station's commits as any
// other. With a time-out in the connection string the open connects as it always did, and a
// server that is not there is the open's error, as it is without asking ahead.
TEST_F(ServerStations, AConnectionAskedForAheadIsTheOneTheOpenTakes) {
    const auto pos = addAccount(7, "FIRST");
    for (const std::string option : {"", " connect_timeout=10"}) {
        SCOPED_TRACE(option);
        Storage ahead = storage;
        ahead.connection += option;
        Station a(dir, ahead), b(dir, storage);
        a.file.startOpen();
        a.file.open();
        ASSERT_EQ(a.file.error(), OK) << a.file.errorText();
        EXPECT_EQ(fetchedBy(a, pos), 1);
        b.file.open();
        b.file.hold();
        b.file.getAt(pos);
        const std::string changed = option.empty() ? "CHANGED" : "CHANGED AGAIN";
        b.rec().COMPANY = changed;
        b.file.put();
        ASSERT_EQ(b.file.error(), OK) << b.file.errorText();
        ASSERT_TRUE(a.file.awaitChange(CHANGE_TOLD));
        EXPECT_EQ(fetchedBy(a, pos), 1);
        EXPECT_EQ(a.rec().COMPANY, changed);
    }
    Storage nowhere = storage;
    nowhere.connection = "host=" + (dir / "no-server").string() + " port=1 user=zortest dbname=" + database;
    Station lost(dir, nowhere);
    lost.file.startOpen();
    lost.file.open();
    EXPECT_NE(lost.file.error(), OK);
    EXPECT_NE(lost.file.errorText().find("no-server"), std::string::npos) << lost.file.errorText();
}

TEST_F(ServerStations, AWalkFetchesBatchesNotRecords) {
    constexpr int COUNT = 1000;
    acc().beginBulk();
    for (int i = 1; i <= COUNT; ++i) {
        acc().clear();
        acc().rec.ACCTCODE = static_cast<std::int16_t>(i);
        acc().rec.COMPANY = "N" + std::to_string(10000 + i);
        acc().bulkAdd();
    }
    acc().commitBulk();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    const auto before = acc().roundTrips();
    int read = 0;
    acc().set(ACC_NAMEKEY);
    for (acc().next(); acc().error() == OK; acc().next()) ++read;
    EXPECT_EQ(read, COUNT);
    // Batches of 16 doubling up to 512: a handful of seeks (and the prepares of their statements).
    EXPECT_LE(acc().roundTrips() - before, 20);
}

const AccountsRecord* byCode(Station& s, int code) { return s.file.find(ACC_CODEKEY, code); }

// A look-up the cache cannot answer brings the accounts after it in the same round trip, as
// it does the positions between them that hold none; another station's commit lets go of
// all of it, and of the rows of a walk that a read by position takes again.
TEST_F(ServerStations, WhatALookUpBroughtAlongIsLetGoWhenAnotherStationCommits) {
    std::map<int, std::int32_t> at;
    for (int code = 1; code <= 50; code += code < 30 ? 1 : 5)
        at[code] = addAccount(static_cast<std::int16_t>(code), "CO" + std::to_string(code));
    Station a(dir, storage), b(dir, overTcp());
    for (Station* s : {&a, &b}) {
        s->file.open();
        ASSERT_EQ(s->file.error(), OK) << s->file.errorText();
    }
    ASSERT_NE(byCode(a, 1), nullptr);
    const auto trips = a.file.roundTrips();
    for (int code = 1; code <= 60; ++code) {
        SCOPED_TRACE(code);
        const AccountsRecord* found = byCode(a, code);
        EXPECT_EQ(found != nullptr, at.count(code) == 1);
        if (found) {
            EXPECT_EQ(found->COMPANY, "CO" + std::to_string(code));
        }
    }
    EXPECT_EQ(a.file.roundTrips(), trips) << "every account came with the first look-up";

    a.file.set(ACC_NAMEKEY);
    for (int i = 0; i < 5; ++i) a.file.next();
    EXPECT_EQ(fetchedBy(a, at[3]), 0);  // from the walk's batch

    b.file.hold();
    b.file.getAt(at[3]);
    b.rec().COMPANY = "CHANGED";
    b.file.put();
    b.file.getAt(at[4]);
    b.file.del();
    b.file.clear();
    b.rec().ACCTCODE = 31;  // a code known to have no account
    b.rec().COMPANY = "NEW";
    b.file.add();
    ASSERT_EQ(b.file.error(), OK) << b.file.errorText();
    ASSERT_TRUE(a.file.awaitChange(CHANGE_TOLD));

    EXPECT_EQ(fetchedBy(a, at[3]), 1);
    EXPECT_EQ(a.rec().COMPANY, "CHANGED");
    EXPECT_EQ(byCode(a, 4), nullptr);
    ASSERT_NE(byCode(a, 31), nullptr);
    EXPECT_EQ(byCode(a, 31)->COMPANY, "NEW");
    ASSERT_NE(byCode(a, 3), nullptr);
    EXPECT_EQ(byCode(a, 3)->COMPANY, "CHANGED");
}

// A long walk has its next batch on the way while it works on this one: a call of another
// kind in between, or another station's commit, makes the walk go on as if none were.
TEST_F(ServerStations, AWalkReadingAheadGivesWayToOtherCallsAndToOtherStationsCommits) {
    constexpr int COUNT = 400;
    acc().beginBulk();
    for (int i = 1; i <= COUNT; ++i) {
        acc().clear();
        acc().rec.ACCTCODE = static_cast<std::int16_t>(i);
        acc().rec.COMPANY = "CO" + std::to_string(i);
        acc().bulkAdd();
    }
    acc().commitBulk();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    Station b(dir, overTcp());
    b.file.open();
    ASSERT_EQ(b.file.error(), OK) << b.file.errorText();

    std::vector<std::string> seen;
    acc().set(ACC_CODEKEY);
    for (acc().next(); acc().error() == OK; acc().next()) {
        std::string company = acc().rec.COMPANY.str();
        company.erase(company.find_last_not_of(' ') + 1);
        seen.push_back(company);
        const std::size_t n = seen.size();
        if (n == 20 || n == 150) {  // a look-up and a read by position on the walk's connection
            EXPECT_EQ(acc().find(ACC_CODEKEY, 399)->COMPANY, "CO399");
            acc().getAt(1);
            EXPECT_EQ(acc().error(), OK);
            acc().clear();  // back where the walk was
            acc().rec.ACCTCODE = static_cast<std::int16_t>(n);
            acc().setAt(ACC_CODEKEY);
            acc().next();
            ASSERT_EQ(acc().rec.ACCTCODE, static_cast<std::int16_t>(n));
        }
        if (n == 200) {
            b.file.clear();
            b.rec().ACCTCODE = 300;
            b.file.get(ACC_CODEKEY);
            b.rec().COMPANY = "CHANGED";
            b.file.put();
            b.rec().ACCTCODE = 301;
            b.file.get(ACC_CODEKEY);
            b.file.del();
            ASSERT_EQ(b.file.error(), OK) << b.file.errorText();
            ASSERT_TRUE(acc().awaitChange(CHANGE_TOLD));
        }
    }
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND) << acc().errorText();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(COUNT - 1));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const int code = static_cast<int>(i) + 1 + (i >= 300 ? 1 : 0);
        EXPECT_EQ(seen[i], code == 300 ? "CHANGED" : "CO" + std::to_string(code)) << i;
    }
}

// Someone with rights on the tables but not the password swaps two accounts' codes: the two
// came along with a look-up, but neither is taken for the code it does not hold.
TEST_F(ServerStations, NeighboursThatDoNotHoldTheirCodesAreNotTakenForThem) {
    std::map<int, std::int32_t> at;
    for (int code = 1; code <= 8; ++code)
        at[code] = addAccount(static_cast<std::int16_t>(code), "CO" + std::to_string(code));
    acc().close();
    {
        pg::Connection tamper;
        ASSERT_TRUE(tamper.connect(storage.connection, "tamper")) << tamper.message();
        const std::string records = "zor.\"ACCOUNTS.DAT:records\"";
        const std::string five = std::to_string(at[5]), six = std::to_string(at[6]);
        const std::string both = " WHERE pos IN (" + five + ", " + six + ")";
        const pg::Result r =
            tamper.script("BEGIN; CREATE TEMP TABLE was AS SELECT pos, k_CODEKEY AS v FROM " + records + both +
                          "; UPDATE " + records + " SET k_CODEKEY = NULL" + both + "; UPDATE " + records +
                          " r SET k_CODEKEY = (SELECT v FROM was WHERE was.pos = " + five + " + " + six + " - r.pos)" +
                          both + "; COMMIT");
        ASSERT_TRUE(r.ok()) << r.message();
    }
    acc().open();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    EXPECT_EQ(acc().find(ACC_CODEKEY, 4)->COMPANY, "CO4");  // brings 5 to 8 along
    for (int code : {5, 6}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(acc().find(ACC_CODEKEY, code), nullptr);
        EXPECT_EQ(acc().error(), DAMAGED_RECORD);
    }
    ASSERT_NE(acc().find(ACC_CODEKEY, 7), nullptr);
    EXPECT_EQ(acc().find(ACC_CODEKEY, 7)->COMPANY, "CO7");
}

TEST_F(ServerStations, AfterAServerRestartAReadFailsWithTheServersWordsAndTheNextOneReconnects) {
    for (std::int16_t code = 1; code <= 3; ++code) addAccount(code, "CO" + std::to_string(code));
    acc().hold();
    acc().set(ACC_NAMEKEY);
    acc().next();
    ASSERT_EQ(acc().error(), OK);
    const auto held = acc().pointer();
    EXPECT_EQ(acc().rec.COMPANY, "CO1");

    zor::testing::PgServer::shared().restart();
    acc().next();
    EXPECT_EQ(acc().error(), STORAGE_ERROR);
    EXPECT_NE(acc().errorText().find("THE CONNECTION TO THE SERVER WAS LOST"), std::string::npos) << acc().errorText();

    acc().next();  // connects again and goes on where the walk was
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    EXPECT_EQ(acc().rec.COMPANY, "CO2");

    // The hold went with the old connection: a change of that record is refused, not lost.
    acc().getAt(held);
    acc().rec.COMPANY = "CHANGED";
    acc().put();
    EXPECT_EQ(acc().error(), RECORD_HELD);
    acc().hold();
    acc().getAt(held);
    acc().rec.COMPANY = "CHANGED";
    acc().put();
    EXPECT_EQ(acc().error(), OK) << acc().errorText();
}

// A walk that lost its connection between two steps (here to a look-up) goes on from the
// record it read last once it connects again, although the rows it had read ahead are gone.
TEST_F(ServerStations, AWalkGoesOnWhereItWasAfterTheConnectionWentBetweenItsSteps) {
    for (std::int16_t code = 1; code <= 3; ++code) addAccount(code, "CO" + std::to_string(code));
    acc().set(ACC_NAMEKEY);
    acc().next();
    ASSERT_EQ(acc().error(), OK);
    EXPECT_EQ(acc().rec.COMPANY, "CO1");

    zor::testing::PgServer::shared().restart();
    EXPECT_EQ(acc().find(ACC_CODEKEY, 99), nullptr);  // not in memory: asks the server
    EXPECT_EQ(acc().error(), STORAGE_ERROR);

    for (const char* company : {"CO2", "CO3"}) {
        SCOPED_TRACE(company);
        ASSERT_FALSE(acc().eof());
        acc().next();
        ASSERT_EQ(acc().error(), OK) << acc().errorText();
        EXPECT_EQ(acc().rec.COMPANY, company);
    }
    EXPECT_TRUE(acc().eof());
}

}  // namespace
}  // namespace zor::files::testing
