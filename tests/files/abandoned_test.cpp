// What a station that stops without closing its files (killed, a power cut) leaves in a data
// file, and what the next station to open the file clears: holds older than the lock time-out,
// and the blank record an add form wrote when its station is gone and nobody filled it in.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "file_fixture.hpp"

namespace zor::files::testing {
namespace {

class Abandoned : public SqliteFileTest {
protected:
    // Runs work in a process of its own that then stops at once, closing nothing.
    void stoppedStation(const std::function<void(Station&)>& work) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Station s(dir);
            s.file.open();
            if (s.file.error() == OK) work(s);
            ::_exit(s.file.error() == OK ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the station's work failed";
    }

    int rowsOf(const char* table) {
        sqlite3* db = nullptr;
        sqlite3_open_v2((dir / "ACCOUNTS.DAT").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return n;
    }

    // The next station opens the file with this lock time-out.
    DataFile::Sweep reopen(int lockTimeout) {
        Station next(dir);
        next.env.setLockTimeout(lockTimeout);
        next.file.open();
        EXPECT_EQ(next.file.error(), OK) << next.file.errorText();
        return next.file.lastSweep();
    }
};

void holdFirst(Station& s) {
    s.file.hold();
    s.file.getAt(1);
}

void addPlaceholder(Station& s) {
    s.file.clear();
    s.rec().ACCTCODE = 2;
    s.file.addPlaceholder();
}

TEST_F(Abandoned, TheNextOpenClearsWhatAStoppedStationLeft) {
    struct Case {
        const char* what;
        void (*work)(Station&);
        int lockTimeout;  // of the station that opens next
        std::int64_t holdsCleared, placeholdersRemoved;
        int recordsAfter, holdsAfter;
    };
    const Case cases[] = {
        {"a hold older than the lock time-out", holdFirst, 0, 1, 0, 1, 0},
        {"a hold younger than the lock time-out", holdFirst, 60, 0, 0, 1, 1},
        {"the placeholder of a stopped add", addPlaceholder, 60, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        acc().close();
        std::filesystem::remove(dir / "ACCOUNTS.DAT");
        FileEnv creator(dir, PASSWORD);
        creator.useMinimumKdfCostForTests();
        ASSERT_EQ(DataFile::create(creator, data::ACCOUNTS), OK);
        acc().open();
        addAccount(1, "ALPHA");
        acc().close();  // only the stopped station and the next one have it open

        stoppedStation(c.work);
        const DataFile::Sweep swept = reopen(c.lockTimeout);
        EXPECT_EQ(swept.holds, c.holdsCleared);
        EXPECT_EQ(swept.placeholders, c.placeholdersRemoved);
        EXPECT_EQ(rowsOf("records"), c.recordsAfter);
        EXPECT_EQ(rowsOf("holds"), c.holdsAfter);
        acc().open();
    }
}

// While the add form of a running station is open, however long, its placeholder stays;
// once the form fills it in, the mark goes and the record is an ordinary one.
TEST_F(Abandoned, APlaceholderOfARunningStationStaysAndIsFilledIn) {
    addPlaceholder(*station);
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    const std::int32_t pos = acc().pointer();
    EXPECT_EQ(reopen(0).placeholders, 0);
    EXPECT_EQ(rowsOf("records"), 1);

    Station other(dir);
    other.file.open();
    const auto holds = other.file.holdsNow();
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].pos, pos);
    EXPECT_EQ(holds[0].station, station->env.stationId());
    EXPECT_TRUE(holds[0].placeholder);

    acc().getAt(pos);
    acc().rec.COMPANY = "FILLED IN";
    acc().put();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    EXPECT_EQ(rowsOf("holds"), 0);
}

}  // namespace
}  // namespace zor::files::testing
