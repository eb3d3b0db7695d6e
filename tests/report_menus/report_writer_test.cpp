// "REPORT WRITER": rpt.bat runs in the data directory through the command interpreter with
// the files closed, and the files are opened again with their start-up messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "reports/report_writer.hpp"
#include "reports/zorrpt_program.hpp"
#include "station/open_files.hpp"
#include "support/secrets_in_environment.hpp"

namespace zor::testing {
namespace {

using namespace zor::screen;

// COMSPEC as the test sets it, and as it was before afterwards.
class ComspecGuard {
public:
    ComspecGuard() {
        if (const char* v = std::getenv("COMSPEC")) saved_ = v;
        ::unsetenv("COMSPEC");
    }
    ~ComspecGuard() {
        if (saved_) ::setenv("COMSPEC", saved_->c_str(), 1);
        else ::unsetenv("COMSPEC");
    }
    void set(const std::string& value) { ::setenv("COMSPEC", value.c_str(), 1); }

private:
    std::optional<std::string> saved_;
};

class ReportWriterTest : public ReportMenusTest {
protected:
    // REPORT WRITER from the report menu, then checks with the menu back, and out.
    void runReportWriter(const std::function<void()>& thenCheck = [] {}) {
        keys().keys({'R', 'R', keys::ENTER}).then(thenCheck).key(keys::CTRL_ESC);
        reportMenu();
        EXPECT_EQ(keys().pending(), 0u);
    }

    // The texts row 25 showed, in order, once each.
    std::vector<std::string> bottomRowMessages() {
        std::vector<std::string> seen;
        for (const Grid& g : keys().history()) {
            const std::string row = g.row(ROWS);
            const auto a = row.find_first_not_of(' '), b = row.find_last_not_of(' ');
            if (a == std::string::npos) continue;
            std::string text = row.substr(a, b - a + 1);
            if (seen.empty() || seen.back() != text) seen.push_back(text);
        }
        return seen;
    }

    void expectFilesReopened() {
        std::vector<std::string> want;
        for (const auto& f : zor::reports::ZORRPT_FILES) want.push_back("SHARING FILE: " + std::string(f.label));
        EXPECT_EQ(bottomRowMessages(), want);
        for (const auto& f : zor::reports::ZORRPT_FILES) EXPECT_TRUE(st.fileOf(*f.layout).isOpen()) << f.label;
    }

    void expectMenuBack() {
        EXPECT_EQ(keys().text(18, 38, 13), "REPORT WRITER");
        EXPECT_EQ(keys().attr(18, 38), 0x0F) << "the bar on the item just used";
    }

    ComspecGuard comspec;
};

TEST_F(ReportWriterTest, RunsRptBatInTheDataDirectoryAndOpensEveryFileAgain) {
    // A batch file without the run bit: the interpreter reads it as its script.
    writeFile(dir.path() / "rpt.bat", "pwd > ran.txt\n");
    runReportWriter([&] { expectMenuBack(); });
    EXPECT_EQ(readFile(dir.path() / "ran.txt"), std::filesystem::canonical(dir.path()).string() + "\n");
    EXPECT_EQ(keys().suspends(), 1) << "the terminal was handed to the command";
    expectFilesReopened();
}

TEST_F(ReportWriterTest, TheInterpreterNamedByComspecGetsTheCommandAsItsOneArgument) {
    const auto interpreter = dir.path() / "interpreter";
    writeFile(interpreter, "#!/bin/sh\necho \"$#|$1|$(pwd)\" > args.txt\n");
    ::chmod(interpreter.c_str(), 0700);
    comspec.set(interpreter.string());
    runReportWriter();
    EXPECT_EQ(readFile(dir.path() / "args.txt"), "1|rpt.bat|" + std::filesystem::canonical(dir.path()).string() + "\n");
}

TEST_F(ReportWriterTest, TheCommandGetsNoSecretOfTheProgram) {
    SecretsInEnvironment secrets;
    writeFile(dir.path() / "rpt.bat", "env > env.txt\n");
    runReportWriter();
    EXPECT_EQ(SecretsInEnvironment::faultsIn(readFile(dir.path() / "env.txt")), "");
}

TEST_F(ReportWriterTest, DataFilesAreClosedWhileTheCommandRuns) {
    // The interpreter sees whether the program still has the files open: their -wal files
    // go when the last connection closes.
    const auto interpreter = dir.path() / "interpreter";
    writeFile(interpreter, "#!/bin/sh\nls *.DAT-wal > open.txt 2>/dev/null\nexit 0\n");
    ::chmod(interpreter.c_str(), 0700);
    comspec.set(interpreter.string());
    // Only the report program's files are closed; the fixture's station has the other two open.
    station::Station& s = st;
    s.labels.close();
    s.trailerTypes.close();
    runReportWriter();
    EXPECT_EQ(readFile(dir.path() / "open.txt"), "");
}

// The command starts at row 25, column 1 of a cleared screen; when it fails, what it said
// stays until a key is pressed, then the files are opened again and the menu comes back.
TEST_F(ReportWriterTest, AFailingOrMissingRptBatIsReadBeforeTheMenuComesBack) {
    struct Case {
        const char* what;
        std::optional<std::string> script;  // none: no rpt.bat
        std::vector<std::string> held;
    };
    const Case cases[] = {
        {"missing", std::nullopt, {"rpt.bat ENDED WITH STATUS 2 - PRESS A KEY"}},
        {"failing", "echo no forms; exit 3\n", {"rpt.bat ENDED WITH STATUS 3 - PRESS A KEY"}},
        {"killed", "kill -KILL $$\n", {"rpt.bat ENDED BY SIGNAL 9 - PRESS A KEY"}},
        {"succeeding", "exit 0\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.path() / "rpt.bat");
        if (c.script) writeFile(dir.path() / "rpt.bat", *c.script);
        freshScreen();
        keys().keys({'R', 'R', keys::ENTER});
        if (!c.held.empty()) keys().key('x');  // read by the held message
        keys().then([&] { expectMenuBack(); }).key(keys::CTRL_ESC);
        reportMenu();
        EXPECT_EQ(keys().pending(), 0u);
        EXPECT_EQ(keys().heldLines(), c.held);
        EXPECT_EQ(keys().cursorAtSuspend().row, ROWS);
        EXPECT_EQ(keys().cursorAtSuspend().col, 1);
        for (const auto& f : zor::reports::ZORRPT_FILES) EXPECT_TRUE(st.fileOf(*f.layout).isOpen()) << f.label;
    }
}

TEST_F(ReportWriterTest, AnInterpreterThatCannotStartIsABadCommand) {
    comspec.set((dir.path() / "no-such-interpreter").string());
    keys().keys({'R', 'R', keys::ENTER}).then([&] {
        EXPECT_NE(keys().row(11).find("BAD COMMAND GIVEN TO RUN"), std::string::npos) << keys().dump();
    });
    keys().key(keys::ENTER).then([&] { expectMenuBack(); }).key(keys::CTRL_ESC);
    reportMenu();
    EXPECT_EQ(keys().pending(), 0u);
    expectFilesReopened();
}

}  // namespace
}  // namespace zor::testing
