/*
 * Runs ScreenReportConsole over a menu on a headless terminal. The tests put keys in the
 * terminal's queue, call the console and then read row 25, where its line covers the menu's own
 * text. They check that progress lines replace each other and give way to the menu, that typed
 * keys are polled, and that a problem holds the row until a key is read.
 */
#include "reports/screen_report_console.hpp"

#include <gtest/gtest.h>

#include "services/screen/headless.hpp"

namespace zor::reports {
namespace {

namespace keys = screen::keys;

class ScreenReportConsoleTest : public ::testing::Test {
protected:
    screen::Headless terminal;
    // Built from terminal, so it must be declared after it.
    screen::Screen scr{terminal};
    const screen::WindowDecl menu{.attr = 0x17, .help = {}, .items = {screen::text(25, 1, "MENU BAR")}, .fields = {}};
};

TEST_F(ScreenReportConsoleTest, TheProgressLineStandsOverTheMenuUntilTheReportEnds) {
    screen::Window under(scr, menu);
    ScreenReportConsole console(scr);
    console.showProgress("PRINTING - 500 RECORDS READ");
    EXPECT_EQ(terminal.text(25, 1, 27), "PRINTING - 500 RECORDS READ");
    EXPECT_EQ(terminal.attr(25, 80), ScreenReportConsole::ATTR);
    console.showProgress("PRINTING - 1000 RECORDS READ");
    EXPECT_EQ(terminal.text(25, 1, 28), "PRINTING - 1000 RECORDS READ");
    console.endProgress();
    scr.refresh();
    EXPECT_EQ(terminal.text(25, 1, 9), "MENU BAR ");
}

TEST_F(ScreenReportConsoleTest, TypedKeysAreReadWithoutWaiting) {
    ScreenReportConsole console(scr);
    terminal.keys({'a', keys::CTRL_ESC});
    EXPECT_EQ(console.typedKey(), 'a');
    EXPECT_EQ(console.typedKey(), keys::CTRL_ESC);
    EXPECT_EQ(console.typedKey(), std::nullopt) << "no key waits: the report goes on";
}

TEST_F(ScreenReportConsoleTest, AProblemWaitsForAKey) {
    screen::Window under(scr, menu);
    ScreenReportConsole console(scr);
    bool seen = false;
    // Runs when the console reaches its key wait, the one moment the message must be showing.
    terminal.then([&] { seen = terminal.row(25).starts_with("PRINT COMMAND FAILED: lp - PRESS A KEY"); })
        .key(keys::ENTER);
    console.tellProblem("PRINT COMMAND FAILED: lp");
    EXPECT_TRUE(seen);
    EXPECT_EQ(terminal.pending(), 0u);
    scr.refresh();
    EXPECT_EQ(terminal.text(25, 1, 8), "MENU BAR");
}

}  // namespace
}  // namespace zor::reports
