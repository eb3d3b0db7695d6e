// What a station that stops without closing its files (killed, a power cut) leaves in a data
// file, and what the next station to open the file clears: its holds (in a SQLite file once
// they are older than the lock time-out; on a server at once, as the hold went with its
// connection), and the blank record an add form wrote when its station is gone and nobody
// filled it in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "file_fixture.hpp"

namespace zor::files::testing {
namespace {

class Abandoned : public FileTest {
protected:
    // Runs work in a process of its own that then stops at once, closing nothing.
    void stoppedStation(const std::function<void(Station&)>& work) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Station s(dir, storage);
            s.file.open();
            if (s.file.error() == OK) work(s);
            ::_exit(s.file.error() == OK ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the station's work failed";
        // A server sees a stopped station's connection go a moment after the process went.
        for (int tries = 0; storage.engine == Engine::Postgresql && tries < 500; ++tries) {
            if (zor::testing::pgValue(storage.connection,
                                      "SELECT count(*) FROM pg_stat_activity WHERE "
                                      "application_name LIKE 'zor\\_%'") == "0")
                break;
            ::usleep(10000);
        }
    }

    int rowsOf(const char* table) {
        return std::stoi(onStore("ACCOUNTS.DAT", std::string("SELECT count(*) FROM {") + table + "}"));
    }

    // The next station opens the file with this lock time-out (and password).
    DataFile::Sweep reopen(int lockTimeout, const std::string& password = PASSWORD, int opened = OK) {
        Station next(dir, storage, password);
        next.env.setLockTimeout(lockTimeout);
        next.file.open();
        EXPECT_EQ(next.file.error(), opened) << next.file.errorText();
        return next.file.lastSweep();
    }
};
INSTANTIATE_TEST_SUITE_P(Engines, Abandoned, ENGINES, engineName);

void holdFirst(Station& s) {
    s.file.hold();
    s.file.getAt(1);
}

void addPlaceholder(Station& s) {
    s.file.clear();
    s.rec().ACCTCODE = 2;
    s.file.addPlaceholder();
}

TEST_P(Abandoned, TheNextOpenClearsWhatAStoppedStationLeft) {
    const bool onServer = GetParam() == Engine::Postgresql;
    struct Case {
        const char* what;
        void (*work)(Station&);
        int lockTimeout;  // of the station that opens next
        std::int64_t holdsCleared, placeholdersRemoved;
        int recordsAfter, holdsAfter;
        const char* password = PASSWORD;  // of the station that opens next
        int opened = OK;
    };
    const Case cases[] = {
        {"a hold older than the lock time-out", holdFirst, 0, 1, 0, 1, 0},
        {"a hold younger than the lock time-out", holdFirst, 60, onServer ? 1 : 0, 0, 1, onServer ? 0 : 1},
        {"the placeholder of a stopped add", addPlaceholder, 60, 0, 1, 1, 0},
        // The look for what is left comes before the key is known; the clearing only after
        // the password proved right.
        {"a hold older than the lock time-out, a wrong password", holdFirst, 0, 0, 0, 1, 1, "WRONG77", WRONG_PASSWORD},
        {"the placeholder of a stopped add, a wrong password", addPlaceholder, 60, 0, 0, 2, 1, "WRONG77",
         WRONG_PASSWORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accountsAnew();
        addAccount(1, "ALPHA");
        acc().close();  // only the stopped station and the next one have it open

        stoppedStation(c.work);
        const DataFile::Sweep swept = reopen(c.lockTimeout, c.password, c.opened);
        EXPECT_EQ(swept.holds, c.holdsCleared);
        EXPECT_EQ(swept.placeholders, c.placeholdersRemoved);
        EXPECT_EQ(rowsOf("records"), c.recordsAfter);
        EXPECT_EQ(rowsOf("holds"), c.holdsAfter);
        acc().open();
    }
}

// While the add form of a running station is open, however long, its placeholder stays;
// once the form fills it in, the mark goes and the record is an ordinary one.
TEST_P(Abandoned, APlaceholderOfARunningStationStaysAndIsFilledIn) {
    addPlaceholder(*station);
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    const std::int32_t pos = acc().pointer();
    EXPECT_EQ(reopen(0).placeholders, 0);
    EXPECT_EQ(rowsOf("records"), 1);

    Station other(dir, storage);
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
