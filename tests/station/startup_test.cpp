// Start-up of both programs: the files opened in order with their messages, damaged keys
// rebuilt, a missing file stopping the program, and the main menu on a cleared screen.
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "basefiles/zorfiles_program.hpp"
#include "program_start_fixture.hpp"
#include "reports/zorrpt_program.hpp"
#include "services/screen/end_signal.hpp"
#include "station/command_line.hpp"

namespace zor::station::testing {
namespace {

using StartupTest = ProgramStartTest;

// What the main menu found when it was called.
struct MenuVisit {
    int calls = 0;
    bool screenBlank = false;
    screen::Attr colours = 0;
    bool allOpen = false;
    std::vector<std::string> openLabels;
};
// Global because the menu procedure receives only the station. BothPrograms resets it in SetUp;
// the StartupTest cases that read it reset it themselves.
MenuVisit g_visit;
// The files recordingMenu checks for being open. It must be set before the start: with an empty
// list allOpen would come out true without a single check.
std::span<const SharedFile> g_files;

// Notes the state at the moment of the call and returns at once, which lets the program end
// without any keys.
void recordingMenu(Station& st) {
    ++g_visit.calls;
    const auto& g = st.screen().grid();
    g_visit.screenBlank = true;
    for (int r = 1; r <= screen::ROWS; ++r)
        g_visit.screenBlank = g_visit.screenBlank && g.row(r) == std::string(80, ' ');
    g_visit.colours = st.screen().colours();
    g_visit.allOpen = true;
    for (const auto& f : g_files) g_visit.allOpen = g_visit.allOpen && st.fileOf(*f.layout).isOpen();
}

void failingMenu(Station&) { throw std::runtime_error("DISK ON FIRE"); }

std::vector<std::string> sharingMessages(std::span<const SharedFile> files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back("SHARING FILE: " + std::string(f.label));
    return out;
}

// The parameter chooses the program: true for ZORRPT, false for ZORFILES.
class BothPrograms : public StartupTest, public ::testing::WithParamInterface<bool> {
protected:
    std::span<const SharedFile> files() const { return GetParam() ? reports::ZORRPT_FILES : basefiles::ZORFILES_FILES; }
    void SetUp() override {
        StartupTest::SetUp();
        g_visit = {};
        g_files = files();
    }
};

TEST_P(BothPrograms, OpensEveryFileInOrderThenCallsTheMenuOnAClearedScreen) {
    EXPECT_EQ(start(files(), recordingMenu), 0);
    // The messages must match the file table in order and number, so a file skipped or opened
    // twice is noticed.
    EXPECT_EQ(bottomRowMessages(), sharingMessages(files()));
    // Compares the full 80 cells, since bottomRowMessages trims the blanks and could not tell
    // whether the text was centred.
    EXPECT_TRUE(keys.everShown(25, 1, screen::centre("SHARING FILE: accounts", 80)));
    // The message has 22 characters, so centring leaves 29 blanks and its first letter falls on
    // column 30.
    EXPECT_EQ(keys.history().front().at(25, 30).attr, 0x07);
    EXPECT_EQ(g_visit.calls, 1);
    EXPECT_TRUE(g_visit.screenBlank);
    EXPECT_TRUE(g_visit.allOpen);
    EXPECT_EQ(env->lockTimeout(), 60);
}

TEST_P(BothPrograms, AMissingFileStopsAtItWithItsLabelAndEnterShowsTheStopAgain) {
    removeFile("TLDRV.DAT");
    // Runs twice: Enter brings the same stop window back, and only Esc ends it, after which start
    // returns 1.
    auto stopShown = [&] {
        EXPECT_NE(keys.grid().dump().find("Program Stop  'tldrv: FILE NOT FOUND'"), std::string::npos) << keys.dump();
    };
    keys.then(stopShown).key(screen::keys::ENTER).then(stopShown).key(screen::keys::ESC);
    EXPECT_EQ(start(files(), recordingMenu), 1);
    EXPECT_EQ(g_visit.calls, 0);
    const auto seen = bottomRowMessages();
    // The missing file is third in both programs. Its message comes before the attempt to open it,
    // and the message of the file after it must not appear.
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
              (std::vector<std::string>{"SHARING FILE: accounts", "SHARING FILE: drvrcont", "SHARING FILE: tldrv"}));
    EXPECT_FALSE(keys.everShown(25, 1, screen::centre("SHARING FILE: tlcar", 80)));
    EXPECT_EQ(keys.pending(), 0u);
}

// In a child process, as the signal's mark stays with the process that got it.
TEST_P(BothPrograms, AnEndingSignalWhileAFileOpensEndsTheProgramAfterThatFile) {
    // The handler is installed first, as an uncaught SIGTERM would kill the child before start is
    // reached. The status is 128 plus the signal number, 143 for SIGTERM. The child folds its
    // checks into exit code 0 or 1, the one result the parent looks at.
    EXPECT_EXIT(
        {
            screen::catchEndSignals(nullptr);
            std::raise(SIGTERM);
            const int status = start(files(), recordingMenu);
            const bool endedAtTheFirst = status == 128 + SIGTERM && g_visit.calls == 0 &&
                                         bottomRowMessages() == std::vector<std::string>{"SHARING FILE: accounts"};
            std::exit(endedAtTheFirst ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, BothPrograms, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "ZORRPT" : "ZORFILES"; });

// Another program holds a file to itself (a rebuild, a tool with an exclusive lock): after a
// second the bottom row says which file is awaited and that F12 gives up; the wait ends at
// the lock time-out at the latest, in the stop window.
TEST_F(StartupTest, AFileHeldByAnotherProgramIsSaidAfterASecondAndF12GivesUp) {
    struct Case {
        const char* what;
        int lockTimeout;
        std::vector<int> keysWhileWaiting;
        bool waitSaid;
    };
    // A time-out of 2 outlasts the one second before the message, so the message appears. In the
    // other case F12 is already queued when the wait begins, so the wait ends before the message
    // is due. Both end in the same stop window.
    const Case cases[] = {
        {"no key: the lock time-out ends it", 2, {}, true},
        {"F12 gives up at once", 60, {screen::keys::F12}, false},
    };
    const std::string said = screen::centre("WAITING FOR payto, HELD BY ANOTHER PROGRAM - F12 GIVES UP", 80);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "PAYTO.DAT").c_str(), &holder), SQLITE_OK);
        // In exclusive locking mode SQLite keeps its lock after COMMIT, so this second connection
        // goes on holding the file while the station tries to open it.
        ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE held(x); COMMIT;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        screen::Headless keyboard;
        screen::Screen display(keyboard);
        // Each case has its own keyboard and screen, so no keys or shown rows carry over. Both die
        // with the pass, so the station is given the fixture's screen again after the loop.
        station->scr = &display;
        env->setLockTimeout(c.lockTimeout);
        for (int key : c.keysWhileWaiting) keyboard.key(key);
        keyboard.then([&] {
            EXPECT_NE(keyboard.grid().dump().find("'payto: THE FILE IS HELD BY ANOTHER PROGRAM'"), std::string::npos)
                << keyboard.dump();
        });
        keyboard.key(screen::keys::ESC);
        // Called directly rather than through start, so the exception that ends the program
        // reaches the test instead of becoming a return status.
        EXPECT_THROW(G_OPENFILES(*station, basefiles::ZORFILES_FILES), screen::ProgramExit);
        EXPECT_EQ(keyboard.everShown(25, 1, said), c.waitSaid);
        EXPECT_EQ(keyboard.pending(), 0u);
        // Going back to normal mode lets go of the lock at the next access, which the DROP
        // provides. It also clears the way for the next pass, whose CREATE TABLE would fail if the
        // table still existed.
        sqlite3_exec(holder, "PRAGMA locking_mode=NORMAL; DROP TABLE held;", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        // payto is the last of the ten files, so those before it are already open; closing them
        // makes the next pass start from the beginning.
        closeFiles(*station, basefiles::ZORFILES_FILES);
    }
    // Once it is free again, the file opens.
    station->scr = &scr;
    G_OPENFILES(*station, basefiles::ZORFILES_FILES);
    EXPECT_TRUE(station->payto.isOpen());
}

TEST_F(StartupTest, DamagedKeysOfTheOrdersAreRebuiltInBlackOnGreyAndTheProgramGoesOn) {
    g_visit = {};
    g_files = reports::ZORRPT_FILES;
    damageKeys("ORDERS.DAT");
    EXPECT_EQ(start(reports::ZORRPT_FILES, recordingMenu), 0);
    bool seen = false;
    for (const auto& g : keys.history()) {
        // Only the screens with the rebuild message count. Column 1 is padding and column 40 lies
        // within the text, so the colour must cover the row and not just the words.
        if (g.row(25) != screen::centre("REBUILDING KEY FILES FOR orders", 80)) continue;
        seen = true;
        EXPECT_EQ(g.at(25, 1).attr, 0x70);
        EXPECT_EQ(g.at(25, 40).attr, 0x70);
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(g_visit.calls, 1);
    EXPECT_TRUE(g_visit.allOpen);
    EXPECT_EQ(station->orders.error(), files::OK);
}

TEST_F(StartupTest, EachProgramNeedsOnlyItsOwnFiles) {
    g_visit = {};
    removeFile("ORDERS.DAT");
    g_files = basefiles::ZORFILES_FILES;
    EXPECT_EQ(start(basefiles::ZORFILES_FILES, recordingMenu), 0);
    EXPECT_EQ(g_visit.calls, 1);
    EXPECT_EQ(basefiles::ZORFILES_FILES.size(), 10u);
    EXPECT_EQ(basefiles::ZORFILES_FILES.back().label, "payto");

    // The first start did without the orders, but the reports program needs them, so the file is
    // made anew before two files that only the base files program uses are removed.
    ASSERT_EQ(files::DataFile::create(*env, data::ORDERS), files::OK);
    removeFile("LABELS.DAT");
    removeFile("TRLRTYPE.DAT");
    closeFiles(*station, basefiles::ZORFILES_FILES);
    g_files = reports::ZORRPT_FILES;
    EXPECT_EQ(start(reports::ZORRPT_FILES, recordingMenu), 0);
    // Two, because g_visit is not reset between the starts.
    EXPECT_EQ(g_visit.calls, 2);
    EXPECT_EQ(reports::ZORRPT_FILES.size(), 9u);
}

TEST_F(StartupTest, AnythingUnexpectedEndsInTheStopWindowWithItsText) {
    // The menu throws only after the files are open; the exception's text must appear in the stop
    // window, and Esc then gives status 1.
    keys.then([&] {
            EXPECT_NE(keys.grid().dump().find("Program Stop  'DISK ON FIRE'"), std::string::npos) << keys.dump();
        })
        .key(screen::keys::ESC);
    EXPECT_EQ(start(basefiles::ZORFILES_FILES, failingMenu), 1);
}

TEST(CommandLine, TakesNothingButHelpAndVersion) {
    using A = CommandLine::Action;
    struct Case {
        std::vector<const char*> args;
        A action;
        // clang-format off
    } cases[] = {
        {{"ZORFILES"}, A::Run},           {{"ZORFILES", "--help"}, A::Help},
        {{"ZORFILES", "-h"}, A::Help},    {{"ZORFILES", "--version"}, A::Version},
        {{"ZORFILES", "--bogus"}, A::Usage}, {{"ZORFILES", "data"}, A::Usage},
        {{"ZORFILES", "--help", "x"}, A::Usage},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The first entry is the program name, as in argv, but no null pointer follows the last
        // one, so the count alone marks the end.
        const auto cl = parseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(cl.action, c.action) << c.args.size();
        // An error text must come with Usage and with no other action.
        EXPECT_EQ(cl.error.empty(), c.action != A::Usage);
    }
    EXPECT_NE(usageText("ZORRPT", "Prints.").find("Usage: ZORRPT [--help | --version]"), std::string::npos);
}

}  // namespace
}  // namespace zor::station::testing
