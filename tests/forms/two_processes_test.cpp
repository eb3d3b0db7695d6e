// Two stations in two processes on the same pay-to record: the one that saves second is
// refused with "CHANGED BY ANOTHER STATION", sees the other's version, and saves next; a
// record one deletes while the other's form shows it, or while the other holds it.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "basefiles/form_engine.hpp"
#include "basefiles/form_small_files.hpp"
#include "form_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

class TwoProcesses : public ::testing::TestWithParam<files::Storage::Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, TwoProcesses,
                         ::testing::Values(files::Storage::Engine::Sqlite, files::Storage::Engine::Postgresql),
                         [](const auto& param) {
                             return param.param == files::Storage::Engine::Sqlite ? "Sqlite" : "Postgresql";
                         });

// Pay-to company 1 added by a station that is closed again before any fork: no connection
// may cross it.
std::int32_t addPayToRecord(DataDir& dir) {
    HeadlessStation setup(dir);
    return zor::testing::addRecord(setup.st.payto, [&] {
        setup.st.PTO.CODE = 1;
        setup.st.PTO.COMPANY = "ACME FACTORING";
    });
}

TEST_P(TwoProcesses, SecondToSaveIsRefusedAndThenSaves) {
    DataDir dir(GetParam());
    const std::int32_t pos = addPayToRecord(dir);

    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c;
        int status = 2;
        if (read(go[0], &c, 1) == 1) {
            HeadlessStation other(dir);
            other.st.payto.getAt(pos);
            other.st.REQUEST = Request::Change;
            other.keys.key(keys::ENTER).type("CHILD CAPITAL").key(keys::F10);
            UPDPAYCODE(other.st);
            status = other.st.REQUEST == Request::Done ? 0 : 1;
        }
        _exit(status);
    }

    HeadlessStation here(dir);
    here.st.payto.getAt(pos);
    here.st.REQUEST = Request::Change;
    int childStatus = -1;
    here.keys.key(keys::ENTER)
        .type("PARENT FUNDS")
        .then([&] {
            (void)!write(go[1], "g", 1);
            waitpid(child, &childStatus, 0);
        })
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(here.keys.text(7, 26, MESSAGE_WIDTH), screen::centre(CHANGED_TEXT, MESSAGE_WIDTH))
                << here.keys.dump();
            EXPECT_EQ(here.keys.text(10, 30, 13), "CHILD CAPITAL");
        })
        .key(keys::F10);
    UPDPAYCODE(here.st);
    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0) << "the child's form saved";
    EXPECT_EQ(here.st.REQUEST, Request::Done);
    here.st.payto.getAt(pos);
    EXPECT_EQ(here.st.PTO.COMPANY.trimmed(), "CHILD CAPITAL");
    EXPECT_EQ(holdsIn(dir, "PAYTO.DAT"), 0);
    close(go[0]);
    close(go[1]);
}

// Runs `work` on a station of its own in a child process once `go` is written to; the child's
// exit status is what work returns.
pid_t otherStation(DataDir& dir, int go, const std::function<int(HeadlessStation&)>& work) {
    const pid_t child = fork();
    if (child == 0) {
        char c;
        int status = 100;
        if (read(go, &c, 1) == 1) {
            HeadlessStation other(dir);
            status = work(other);
        }
        _exit(status);
    }
    return child;
}

int deleteRecordAt(HeadlessStation& s, std::int32_t pos) {
    s.st.payto.getAt(pos);
    if (s.st.payto.error() != files::OK) return 100 + s.st.payto.error();
    s.st.payto.del();
    return s.st.payto.error();
}

// The form shows the record; the other station deletes it before the form's save: a change
// writes it anew, a delete is done already. Neither says "RECORD NOT FOUND".
TEST_P(TwoProcesses, ARecordAnotherStationDeletedUnderTheForm) {
    struct Case {
        const char* what;
        Request request;
        std::string typed;  // into the company field; empty: the delete's confirmation
        int recordsAfter;
    };
    const Case cases[] = {
        {"a change writes it anew", Request::Change, "REVIVED", 1},
        {"a delete is done already", Request::Delete, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir(GetParam());
        const std::int32_t pos = addPayToRecord(dir);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        const pid_t child =
            otherStation(dir, go[0], [&](HeadlessStation& other) { return deleteRecordAt(other, pos); });
        ASSERT_GE(child, 0);

        HeadlessStation here(dir);
        here.st.payto.getAt(pos);
        here.st.REQUEST = c.request;
        int childStatus = -1;
        if (!c.typed.empty()) here.keys.key(keys::ENTER).type(c.typed);
        here.keys
            .then([&] {
                (void)!write(go[1], "g", 1);
                waitpid(child, &childStatus, 0);
            })
            .key(c.typed.empty() ? keys::ENTER : keys::F10);
        UPDPAYCODE(here.st);
        ASSERT_TRUE(WIFEXITED(childStatus));
        EXPECT_EQ(WEXITSTATUS(childStatus), files::OK) << "the other station deleted it";
        EXPECT_EQ(here.st.REQUEST, Request::Done);
        EXPECT_EQ(here.st.payto.records(), c.recordsAfter);
        if (c.recordsAfter) {
            here.st.PTO.CODE = 1;
            here.st.payto.get(data::PTO_CODEKEY);
            EXPECT_EQ(here.st.PTO.COMPANY.trimmed(), c.typed);
        }
        for (const auto& g : here.keys.history())
            for (int r = 1; r <= screen::ROWS; ++r) EXPECT_EQ(g.row(r).find("RECORD NOT FOUND"), std::string::npos);
        EXPECT_EQ(holdsIn(dir, "PAYTO.DAT"), 0);
        close(go[0]);
        close(go[1]);
    }
}

// A record this station holds: the other station's delete is refused with 43 at once, and
// the record stays.
TEST_P(TwoProcesses, ADeleteOfARecordAnotherStationHoldsIsRefused) {
    DataDir dir(GetParam());
    std::int32_t pos = 0;
    {
        HeadlessStation setup(dir);
        pos = zor::testing::addRecord(setup.st.payto, [&] { setup.st.PTO.CODE = 1; });
    }
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = otherStation(dir, go[0], [&](HeadlessStation& other) {
        const int code = deleteRecordAt(other, pos);
        return code == files::RECORD_HELD && other.st.payto.errorText() == "RECORD IS ALREADY HELD" ? 0 : code + 1;
    });
    ASSERT_GE(child, 0);
    HeadlessStation here(dir);
    here.st.payto.hold();
    here.st.payto.getAt(pos);
    ASSERT_EQ(here.st.payto.error(), files::OK);
    (void)!write(go[1], "g", 1);
    int childStatus = -1;
    waitpid(child, &childStatus, 0);
    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0) << "the delete was refused with 43";
    here.st.payto.release();
    EXPECT_EQ(here.st.payto.records(), 1);
    close(go[0]);
    close(go[1]);
}

}  // namespace
}  // namespace zor::basefiles::testing
