// Two stations in two processes change the same pay-to record: the one that saves second
// is refused with "CHANGED BY ANOTHER STATION", sees the other's version, and saves next.
#include <sys/wait.h>
#include <unistd.h>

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

TEST_P(TwoProcesses, SecondToSaveIsRefusedAndThenSaves) {
    DataDir dir(GetParam());
    std::int32_t pos = 0;
    {
        HeadlessStation setup(dir);
        pos = zor::testing::addRecord(setup.st.payto, [&] {
            setup.st.PTO.CODE = 1;
            setup.st.PTO.COMPANY = "ACME FACTORING";
        });
    }  // no connection may cross the fork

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

}  // namespace
}  // namespace zor::basefiles::testing
