// Several stations on one file: each sees what the others commit, holds keep others from
// holding, changing and deleting a record, and an abandoned hold is cleared after the
// lock time-out, also one left by a station that died.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "file_fixture.hpp"

namespace zor::files::testing {
namespace {

using data::ACC_CODEKEY;
using data::ACC_NAMEKEY;
using Clock = std::chrono::steady_clock;
// Far longer than a commit takes to reach the other stations of a server.
constexpr std::chrono::seconds CHANGE_TOLD{5};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

template <class Base>
class StationsOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        other = std::make_unique<Station>(this->dir, this->storage);
        other->file.open();
        ASSERT_EQ(other->file.error(), OK);
    }
    void TearDown() override {
        other.reset();
        Base::TearDown();
    }
    TypedFile<AccountsRecord>& b() { return other->file; }
    std::unique_ptr<Station> other;
};
class Stations : public StationsOn<FileTest> {};
INSTANTIATE_TEST_SUITE_P(Engines, Stations, ENGINES, engineName);
// A hold in an SQLite file is a row that outlives its station until the lock time-out.
class SqliteStations : public StationsOn<SqliteFileTest> {};

TEST_P(Stations, AReaderSeesAnotherStationsCommits) {
    for (std::int16_t c = 1; c <= 40; ++c) addAccount(c, "N" + std::to_string(100 + c));
    acc().set(ACC_NAMEKEY);
    acc().next();  // reads ahead a batch
    ASSERT_EQ(acc().rec.ACCTCODE, 1);

    b().clear();
    b().rec.ACCTCODE = 2;
    b().get(ACC_CODEKEY);
    b().del();  // the next record in the reader's batch goes
    ASSERT_EQ(b().error(), OK);
    b().clear();
    b().rec.ACCTCODE = 99;
    b().rec.COMPANY = "N101A";  // sorts right after the record just read
    b().add();
    ASSERT_EQ(b().error(), OK);
    ASSERT_TRUE(acc().awaitChange(CHANGE_TOLD));

    acc().next();
    EXPECT_EQ(acc().rec.ACCTCODE, 99);
    acc().next();
    EXPECT_EQ(acc().rec.ACCTCODE, 3);

    // The read cache: a record read by key and by position, changed by the other station.
    acc().clear();
    acc().rec.ACCTCODE = 5;
    acc().get(ACC_CODEKEY);
    const auto pos = acc().pointer();
    acc().getAt(pos);
    b().getAt(pos);
    b().rec.COMPANY = "CHANGED";
    b().put();
    ASSERT_EQ(b().error(), OK);
    ASSERT_TRUE(acc().awaitChange(CHANGE_TOLD));
    acc().clear();
    acc().rec.ACCTCODE = 5;
    acc().get(ACC_CODEKEY);
    EXPECT_EQ(acc().rec.COMPANY, "CHANGED");
    b().del();
    ASSERT_TRUE(acc().awaitChange(CHANGE_TOLD));
    acc().getAt(pos);
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
    acc().clear();
    acc().rec.ACCTCODE = 5;
    acc().get(ACC_CODEKEY);
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
}

// A look-up aside (find) reads through the read cache without the buffer: it sees what the
// other station commits, and leaves the buffer, the cursor and the current record alone.
TEST_P(Stations, ALookUpAsideSeesAnotherStationsCommitsAndLeavesTheBufferAlone) {
    for (std::int16_t c = 1; c <= 10; ++c) addAccount(c, "N" + std::to_string(100 + c));
    struct Step {
        const char* what;
        std::int16_t code;
        const char* city;  // nullptr: no such account
    };
    const Step steps[] = {
        {"found", 5, ""},
        {"changed by the other station", 5, "CHANGED"},
        {"deleted by the other station", 5, nullptr},
        {"not there", 11, nullptr},
        {"added by the other station", 11, "ADDED"},
        {"no account has code 0", 0, nullptr},
    };
    acc().set(ACC_CODEKEY);
    acc().next();
    ASSERT_EQ(acc().rec.ACCTCODE, 1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const bool wrote = std::string_view(s.what).ends_with("by the other station");
        if (std::string_view(s.what) == "changed by the other station") {
            b().clear();
            b().rec.ACCTCODE = 5;
            b().get(ACC_CODEKEY);
            b().rec.CITY = "CHANGED";
            b().put();
        } else if (std::string_view(s.what) == "deleted by the other station") {
            b().del();
        } else if (std::string_view(s.what) == "added by the other station") {
            b().clear();
            b().rec.ACCTCODE = 11;
            b().rec.COMPANY = "N111";
            b().rec.CITY = "ADDED";
            b().add();
        }
        ASSERT_EQ(b().error(), OK);
        if (wrote) {
            ASSERT_TRUE(acc().awaitChange(CHANGE_TOLD));
        }
        const AccountsRecord* found = acc().find(ACC_CODEKEY, s.code);
        if (s.city) {
            ASSERT_NE(found, nullptr) << acc().errorText();
            EXPECT_EQ(found->ACCTCODE, s.code);
            EXPECT_EQ(found->CITY, s.city);
        } else {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
        }
        EXPECT_EQ(acc().rec.ACCTCODE, 1);  // the buffer and the current record stay the first
        EXPECT_EQ(acc().pointer(), 1);
    }
    acc().next();  // the walk goes on where it was
    EXPECT_EQ(acc().rec.ACCTCODE, 2);
    acc().del();
    EXPECT_EQ(acc().error(), OK);
    acc().clear();
    acc().rec.ACCTCODE = 2;
    acc().get(ACC_CODEKEY);
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
    EXPECT_THROW(acc().find(ACC_NAMEKEY, 1), std::logic_error);
}

// Reading a record again by a step back in a long forward walk gives what the other station
// committed meanwhile, not the read-ahead copy; so do the reads after it.
TEST_P(Stations, AStepBackInALongWalkSeesAnotherStationsCommits) {
    for (std::int16_t c = 1; c <= 300; ++c) addAccount(c, "N" + std::to_string(1000 + c));
    acc().set(ACC_NAMEKEY);
    for (int i = 0; i < 200; ++i) acc().next();  // well into a batch deciphered ahead
    ASSERT_EQ(acc().rec.ACCTCODE, 200);
    const auto pos = acc().pointer();

    b().getAt(pos);
    b().rec.CITY = "CHANGED";
    b().put();
    ASSERT_EQ(b().error(), OK);
    b().clear();
    b().rec.ACCTCODE = 201;
    b().get(ACC_CODEKEY);
    b().del();
    ASSERT_EQ(b().error(), OK);
    ASSERT_TRUE(acc().awaitChange(CHANGE_TOLD));

    acc().skip(-1);
    acc().next();
    EXPECT_EQ(acc().pointer(), pos);
    EXPECT_EQ(acc().rec.CITY, "CHANGED");
    acc().next();
    EXPECT_EQ(acc().rec.ACCTCODE, 202);
}

// A report reads the record it printed last again by its position, a row or two behind its
// walk: what it gets is the file's record, also once another station has changed or deleted it.
TEST_P(Stations, ARecordReadAgainByPositionInALongWalkSeesAnotherStationsCommits) {
    for (std::int16_t c = 1; c <= 300; ++c) addAccount(c, "N" + std::to_string(1000 + c));
    acc().set(ACC_NAMEKEY);
    std::int32_t at[201] = {};
    for (int i = 1; i <= 200; ++i) {  // well into a batch deciphered ahead
        acc().next();
        at[i] = acc().pointer();
    }
    for (int i : {199, 198, 200}) {
        acc().getAt(at[i]);
        ASSERT_EQ(acc().error(), OK);
        EXPECT_EQ(acc().rec.ACCTCODE, i);
        EXPECT_EQ(acc().rec.COMPANY, "N" + std::to_string(1000 + i));
    }

    b().getAt(at[199]);
    b().rec.CITY = "CHANGED";
    b().put();
    b().getAt(at[198]);
    b().del();
    ASSERT_EQ(b().error(), OK);
    ASSERT_TRUE(acc().awaitChange(CHANGE_TOLD));

    acc().getAt(at[199]);
    ASSERT_EQ(acc().error(), OK);
    EXPECT_EQ(acc().rec.CITY, "CHANGED");
    acc().getAt(at[198]);
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
}

TEST_P(Stations, AHeldRecordCannotBeHeldChangedOrDeletedByAnother) {
    const auto pos = addAccount(1, "HELD");
    b().hold();
    b().getAt(pos);
    ASSERT_EQ(b().error(), OK);

    const auto start = Clock::now();
    acc().hold(1);
    acc().getAt(pos);
    EXPECT_EQ(acc().error(), RECORD_HELD);
    EXPECT_EQ(acc().errorText(), "RECORD IS ALREADY HELD");
    EXPECT_GE(secondsSince(start), 0.9);

    acc().getAt(pos);  // a plain read is not held, and does not wait
    ASSERT_EQ(acc().error(), OK);
    acc().rec.COMPANY = "LOST UPDATE";
    acc().put();
    EXPECT_EQ(acc().error(), RECORD_HELD);
    acc().del();
    EXPECT_EQ(acc().error(), RECORD_HELD);
    acc().getAt(pos);
    EXPECT_EQ(acc().rec.COMPANY, "HELD");

    // The holder changes it; PUT ends the hold, so the other station can hold it now.
    b().rec.COMPANY = "CHANGED";
    b().put();
    ASSERT_EQ(b().error(), OK);
    acc().hold(0);
    acc().getAt(pos);
    EXPECT_EQ(acc().error(), OK);
    EXPECT_EQ(acc().rec.COMPANY, "CHANGED");  // a held read reads the record afresh
    acc().release();

    // RELEASE and close end a hold too.
    for (bool byClose : {false, true}) {
        b().hold();
        b().set(ACC_NAMEKEY);
        b().next();
        ASSERT_EQ(b().error(), OK);
        acc().hold(0);
        acc().getAt(pos);
        EXPECT_EQ(acc().error(), RECORD_HELD);
        byClose ? b().close() : b().release();
        acc().hold(0);
        acc().getAt(pos);
        EXPECT_EQ(acc().error(), OK) << byClose;
        acc().release();
    }
}

TEST_F(SqliteStations, AnAbandonedHoldIsClearedAfterTheLockTimeOut) {
    const auto pos = addAccount(1, "LEFT");
    b().hold();
    b().getAt(pos);
    ASSERT_EQ(b().error(), OK);
    station->env.setLockTimeout(1);
    const auto start = Clock::now();
    acc().hold();  // no limit: waits until the hold counts as abandoned
    acc().getAt(pos);
    EXPECT_EQ(acc().error(), OK);
    EXPECT_GE(secondsSince(start), 0.9);
    EXPECT_LT(secondsSince(start), 5.0);
    acc().rec.COMPANY = "TAKEN OVER";
    acc().put();
    EXPECT_EQ(acc().error(), OK);
    b().put();  // the first holder lost its hold to the waiting station, whose change stands
    EXPECT_EQ(b().error(), RECORD_HELD);
    acc().getAt(pos);
    EXPECT_EQ(acc().rec.COMPANY, "TAKEN OVER");
}

// A station in another process holds a record and dies without releasing it.
TEST_P(Stations, HoldOfAStationInAnotherProcessThatDied) {
    const auto pos = addAccount(1, "CHILD");
    // No connection may cross the fork: SQLite's lock bookkeeping would go with it.
    other.reset();
    acc().close();
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            Station s(dir, storage);
            s.file.open();
            s.file.hold();
            s.file.getAt(pos);
            const char ok = s.file.error() == OK ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            char c;
            (void)!read(quit[0], &c, 1);
            _exit(0);  // dies holding the record: no release, no close
        }
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    acc().open();
    acc().hold(1);
    acc().getAt(pos);
    EXPECT_EQ(acc().error(), RECORD_HELD);
    acc().close();
    acc().rebuildKeys();  // the child's connection is still open
    EXPECT_EQ(acc().error(), EXCLUSIVE_ACCESS);

    (void)!write(quit[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));

    acc().open();
    ASSERT_EQ(acc().error(), OK);
    station->env.setLockTimeout(1);
    acc().hold();
    acc().getAt(pos);
    EXPECT_EQ(acc().error(), OK);
    for (int fd : {ready[0], ready[1], quit[0], quit[1]}) close(fd);
}

}  // namespace
}  // namespace zor::files::testing
