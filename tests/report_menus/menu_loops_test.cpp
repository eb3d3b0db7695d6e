// The loops of the report menu, the date menu and the port window: how each is left, what
// each item calls, the port that becomes the report device, and the date range that stays.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "reports/printer_choice.hpp"

namespace zor::testing {
namespace {

using namespace zor::screen;

// The keys that move the report menu's bar from item `from` to item `to`: a letter moves it to
// the next item (in table order, round the end) whose text starts with that letter.
std::vector<int> keysToItem(int from, int to) {
    const auto& items = reports::REPORTMENU_ITEMS;
    // Items are numbered from 1 while the table is indexed from 0. The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    auto initial = [&](int n) {
        return std::toupper(static_cast<unsigned char>(items[static_cast<std::size_t>(n - 1)].text.front()));
    };
    std::vector<int> keys;
    const int count = static_cast<int>(items.size());
    // When from equals to, no key is needed and the result is empty. The target must be a number
    // in the table, or the loop would go round without end.
    for (int n = from; n != to;) {
        // Steps to the next item and wraps after the last: in a table of 5, item 5 gives 5 % 5 + 1
        // = 1.
        n = n % count + 1;
        // The bar stops at every item with this initial, so each one passed on the way costs one
        // more press of the same letter, and the target itself the last one.
        if (initial(n) == initial(to)) keys.push_back(initial(to));
    }
    return keys;
}

// Keeps the order of the calls but drops the menu they came from, so choice 1 of either menu looks
// the same here; a test that cares must check the menu separately.
std::vector<int> choices(const std::vector<ReportCall>& calls) {
    std::vector<int> out;
    for (const ReportCall& c : calls) out.push_back(c.choice);
    return out;
}

// Takes real calendar dates only, since the result of dayNumber is dereferenced directly.
std::int32_t day(int year, int month, int d) { return *dates::dayNumber(year, month, d); }

// Directly after the 18 items whose procedures notingReportMenu replaces, so choosing it opens the
// real port window.
constexpr int SELECT_PRINTER_PORT = 19;
constexpr int REPORT_WRITER = 20;

TEST_F(ReportMenusTest, ReportMenuIsLeftByEscCtrlEscAndExit) {
    struct Case {
        const char* name;
        std::vector<int> keys;
    };
    const std::vector<Case> cases = {
        {"Esc on the menu", {keys::ESC}},
        {"Ctrl-Esc", {keys::CTRL_ESC}},
        {"EXIT REPORT MENU with Enter", {keys::END, keys::ENTER}},
        {"EXIT REPORT MENU with F10", {keys::END, keys::F10}},
        {"Esc after moving the bar", {keys::DOWN, keys::RIGHT, keys::ESC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own keyboard and display, so keys left over from a failed case cannot
        // reach the next one.
        freshScreen();
        for (int k : c.keys) keys().key(k);
        reportMenu();
        // The three checks together say that the last key was the one that ended the menu, that no
        // report ran on the way and that no window stayed open.
        EXPECT_EQ(keys().pending(), 0u);
        EXPECT_TRUE(reportCalls().empty());
        EXPECT_EQ(display().depth(), 0);
    }
}

TEST_F(ReportMenusTest, EveryReportItemCallsItsProcedureOrTheDateMenu) {
    std::vector<int> expected;
    // The bar stays on an item after its procedure returns, so the keys to the next item are
    // counted from the previous choice and not from the top. For choice 1 there are none.
    int bar = 1;
    for (int choice = 1; choice <= 18; ++choice) {
        for (int k : keysToItem(bar, choice)) keys().key(k);
        bar = choice;
        keys().key(keys::ENTER);
        if (opensDateMenu(choice)) {
            // The callback runs inside reportMenu(), long after this loop has ended, so it takes
            // its own copy of choice and sets its own trace.
            keys().then([&, choice] {
                SCOPED_TRACE("choice " + std::to_string(choice));
                EXPECT_EQ(keys().text(5, 30, 22), "BILLDATE RANGE REPORTS");
            });
            keys().key(keys::CTRL_ESC);  // back to the report menu
        } else {
            // Only direct reports are expected. The date menu is left before an item is run, so
            // the eight choices that open it note nothing and ten calls remain.
            expected.push_back(choice);
        }
    }
    keys().key(keys::CTRL_ESC);
    reportMenu();
    EXPECT_EQ(keys().pending(), 0u);
    EXPECT_EQ(choices(reportCalls()), expected);
}

TEST_F(ReportMenusTest, F10TakesTheItemUnderTheBarWhichStaysThereAfterTheReport) {
    // "Agents Commissions" opens the date menu, then again after it was left.
    keys().keys({keys::DOWN, keys::F10, keys::CTRL_ESC}).then([&] {
        // Attribute 0x0F marks the bar and 0x71 an item without it; the row above is checked too,
        // so a bar left drawn in a second place would show.
        EXPECT_EQ(keys().attr(12, 9), 0x0F) << "the bar is back on \"Agents Commissions\"";
        EXPECT_EQ(keys().attr(11, 9), 0x71);
    });
    keys().keys({keys::ENTER}).then([&] { EXPECT_EQ(keys().text(5, 30, 22), "BILLDATE RANGE REPORTS"); });
    keys().keys({keys::CTRL_ESC, keys::CTRL_ESC});
    reportMenu();
    EXPECT_EQ(keys().pending(), 0u);

    // The first half only opened and left the date menu, so no call has been noted yet.
    // freshScreen does not clear the calls; the expected list below counts from the start of the
    // test.
    freshScreen();
    keys().keys({keys::RIGHT, keys::RIGHT, keys::F10, keys::ENTER, keys::CTRL_ESC});
    reportMenu();
    // Two Rights reach item 3. F10 runs it and Enter runs it again without another move, which
    // shows that the bar stayed.
    EXPECT_EQ(choices(reportCalls()), (std::vector<int>{3, 3}));
}

TEST_F(ReportMenusTest, BeforeAnyPortIsChosenReportsGoToTheStandardPrinter) {
    keys().keys({keys::ENTER, keys::CTRL_ESC});
    reportMenu();
    ASSERT_EQ(reportCalls().size(), 1u);
    EXPECT_EQ(reportCalls()[0].settings.device, "");
    EXPECT_EQ(reportCalls()[0].settings.port, "");

    // Opens the device exactly as the report saw it, which ties the setting to the file the output
    // ends up in.
    auto out = env().printer.open(reportCalls()[0].settings.device);
    out->write("\r");
    EXPECT_EQ(out->close(), "");
    EXPECT_EQ(readFile(dir.path() / "PRN.TXT"), "\r");
}

TEST_F(ReportMenusTest, PortWindowSetsTheDeviceOnlyWhenAPortIsChosen) {
    struct Case {
        const char* name;
        std::string portBefore, deviceBefore;
        std::vector<int> keys;
        std::string port, device;
    };
    // The window opens with its bar on the port chosen before, or on LPT1 when there is none. From
    // there one Right gives LPT2 and three give COM1, while from LPT3 one Left gives LPT2. The
    // first C stops at COM1 and the second at COM2.
    const std::vector<Case> cases = {
        {"LPT2: with Enter", "", "", {keys::RIGHT, keys::ENTER}, "LPT2", "LPT2"},
        {"COM1: with F10", "", "", {keys::RIGHT, keys::RIGHT, keys::RIGHT, keys::F10}, "COM1", "COM1"},
        {"a letter moves to the port", "", "", {'C', 'C', keys::ENTER}, "COM2", "COM2"},
        {"Esc keeps the device", "LPT1", "LPT1", {keys::RIGHT, keys::ESC}, "LPT1", "LPT1"},
        {"Ctrl-Esc keeps the device", "LPT1", "LPT1", {keys::RIGHT, keys::CTRL_ESC}, "LPT1", "LPT1"},
        {"Esc before any port", "", "", {keys::ESC}, "", ""},
        {"Enter on the port chosen before", "COM1", "COM1", {keys::ENTER}, "COM1", "COM1"},
        {"a new port over an earlier one", "LPT3", "LPT3", {keys::LEFT, keys::ENTER}, "LPT2", "LPT2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        // Set after freshScreen, which discards the report run; the first g() builds a new one
        // with new settings.
        g().port = c.portBefore;
        g().device = c.deviceBefore;
        for (int k : c.keys) keys().key(k);
        reports::PRN_CHOICE(st, g());
        EXPECT_EQ(keys().pending(), 0u);
        EXPECT_EQ(g().device, c.device);
        // The port is compared without its trailing blanks. For an all-blank port find_last_not_of
        // returns npos, and npos + 1 wraps to 0, which gives an empty string.
        EXPECT_EQ(g().port.substr(0, g().port.find_last_not_of(' ') + 1), c.port);
    }
}

TEST_F(ReportMenusTest, ThePortChosenIsTheDeviceOfTheVeryNextReport) {
    // Written before the first use of env(), because the report run is built once, from the
    // settings file as it is at that moment.
    writeSettings("[printers]\nLPT2 = { file = \"lpt2.txt\" }\n");
    for (int k : keysToItem(1, SELECT_PRINTER_PORT)) keys().key(k);
    // The first Enter opens the port window, Right moves from LPT1 to LPT2, and the second Enter
    // chooses it and closes the window.
    keys().keys({keys::ENTER, keys::RIGHT, keys::ENTER});
    keys().then([&] { EXPECT_EQ(keys().attr(18, 10), 0x0F) << "the port window has gone, the bar is on its item"; });
    // Home puts the bar back on the first item, a direct report, so the next procedure called
    // after the choice is the one that sees the new device.
    keys().keys({keys::HOME, keys::ENTER, keys::CTRL_ESC});
    reportMenu();
    ASSERT_EQ(reportCalls().size(), 1u);
    EXPECT_EQ(reportCalls()[0].settings.device, "LPT2");

    auto out = env().printer.open(reportCalls()[0].settings.device);
    out->write("report");
    EXPECT_EQ(out->close(), "");
    EXPECT_EQ(readFile(dir.path() / "lpt2.txt"), "report");
    // The standard printer's file must not appear: no output may go there once a port has been
    // chosen.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "PRN.TXT"));
}

TEST_F(ReportMenusTest, CompanyIdentityComesFromTheSettings) {
    writeSettings("[company]\nname = \"MIDWEST FREIGHT LINES\"\ncity = \"DES MOINES\"\nstate = \"IA\"\n");
    keys().keys({keys::ENTER, keys::CTRL_ESC});
    reportMenu();
    ASSERT_EQ(reportCalls().size(), 1u);
    // Each call holds a copy of the settings made when the report ran, so later changes to the run
    // do not show in it.
    const reports::ReportSettings& seen = reportCalls()[0].settings;
    EXPECT_EQ(seen.company, "MIDWEST FREIGHT LINES");
    EXPECT_EQ(seen.city, "DES MOINES");
    EXPECT_EQ(seen.state, "IA");
    EXPECT_EQ(seen.startDate, 0);
    EXPECT_EQ(seen.endDate, 0);
}

TEST_F(ReportMenusTest, DateRangeStaysForEveryReportAndShowsAgainOnReopening) {
    // "Shipper Activity" opens the date menu: two reports with the range typed once.
    keys().keys({'S', keys::ENTER});
    // Dates are typed as month, day and year in two digits each, and Enter moves from the start
    // date to the end date and then to the items.
    keys().type("011526").key(keys::ENTER).type("021526").key(keys::ENTER);
    // Runs item 1, then item 2 without asking for the dates again, and leaves by the exit item at
    // the end.
    keys().keys({keys::ENTER, keys::DOWN, keys::ENTER, keys::END, keys::ENTER});
    // "Agents Commissions" opens it again, showing the range; Enter keeps both dates.
    keys().keys({'A', keys::ENTER});
    keys().then([&] {
        EXPECT_EQ(keys().text(7, 31, 8), " 1/15/26");
        EXPECT_EQ(keys().text(8, 31, 8), " 2/15/26");
    });
    // Two Enters keep the dates and the third runs item 1. The three Escs then step back to the
    // end date, to the start date and out, and Ctrl-Esc leaves the report menu.
    keys().keys({keys::ENTER, keys::ENTER, keys::ENTER, keys::ESC, keys::ESC, keys::ESC, keys::CTRL_ESC});
    reportMenu();
    EXPECT_EQ(keys().pending(), 0u);

    ASSERT_EQ(reportCalls().size(), 3u);
    EXPECT_EQ(choices(reportCalls()), (std::vector<int>{1, 2, 1}));
    for (const ReportCall& call : reportCalls()) {
        EXPECT_EQ(call.menu, "DATEMENU");
        EXPECT_EQ(call.settings.startDate, day(2026, 1, 15));
        EXPECT_EQ(call.settings.endDate, day(2026, 2, 15));
    }
    // The range is held by the report run and not by the menu, so it is still there after both
    // menus have closed.
    EXPECT_EQ(g().startDate, day(2026, 1, 15));
}

TEST_F(ReportMenusTest, DatesAreTakenUnchecked) {
    struct Case {
        const char* name;
        std::string start, end;
        std::int32_t wantStart, wantEnd;
    };
    // With today fixed in 2026, year 25 is read as 2025, 99 as 1999 and 00 as 2000. An end before
    // its start is passed on as typed, and dates left blank arrive as 0.
    const std::vector<Case> cases = {
        {"a range", "060125", "063025", day(2025, 6, 1), day(2025, 6, 30)},
        {"end before start", "063025", "060125", day(2025, 6, 30), day(2025, 6, 1)},
        {"no dates", "", "", 0, 0},
        {"a date typed with slashes", "12/31/99", "1/1/00", day(1999, 12, 31), day(2000, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        // freshScreen leaves the noted calls alone, so they are cleared here for the count of one
        // below to hold in each case.
        reportCalls().clear();
        g().startDate = g().endDate = 0;
        keys().type(c.start).key(keys::ENTER).type(c.end).key(keys::ENTER);
        keys().keys({keys::ENTER, keys::CTRL_ESC});
        dateMenu();
        EXPECT_EQ(keys().pending(), 0u);
        ASSERT_EQ(reportCalls().size(), 1u);
        EXPECT_EQ(reportCalls()[0].settings.startDate, c.wantStart);
        EXPECT_EQ(reportCalls()[0].settings.endDate, c.wantEnd);
    }
}

TEST_F(ReportMenusTest, DateMenuIsLeftByEscCtrlEscAndExit) {
    struct Case {
        const char* name;
        std::vector<int> keys;
    };
    // One Enter moves from the start date to the end date and a second to the items, which decides
    // where the key that leaves is pressed.
    const std::vector<Case> cases = {
        {"Esc on the start date", {keys::ESC}},
        {"Ctrl-Esc on a date", {keys::ENTER, keys::CTRL_ESC}},
        {"Ctrl-Esc on the menu", {keys::ENTER, keys::ENTER, keys::CTRL_ESC}},
        {"EXIT THIS MENU", {keys::ENTER, keys::ENTER, keys::END, keys::ENTER}},
        // Esc on the menu goes back to the end date, then the start date, then out.
        {"Esc back through the dates", {keys::ENTER, keys::ENTER, keys::ESC, keys::ESC, keys::ESC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        for (int k : c.keys) keys().key(k);
        dateMenu();
        EXPECT_EQ(keys().pending(), 0u);
        EXPECT_TRUE(reportCalls().empty());
        EXPECT_EQ(display().depth(), 0);
    }
}

TEST_F(ReportMenusTest, EscOnTheDateMenuItemsGoesBackToTheEndDate) {
    keys().keys({keys::ENTER, keys::ENTER, keys::ESC});
    // Row 8 holds the end date, so its attribute shows that Esc went back one step and did not
    // close the menu.
    keys().then([&] { EXPECT_EQ(keys().attr(8, 31), 0x70) << "the end date is being edited"; });
    keys().key(keys::CTRL_ESC);
    dateMenu();
}

// F10 in a date completes both dates and runs the report under the bar, as on the report menu.
TEST_F(ReportMenusTest, F10OnADateCompletesTheDatesAndRunsTheReportUnderTheBar) {
    // The second case moves the bar two items down before going back, so F10 must run item 3 and
    // not the first. A date not typed stays 0: F10 does not ask for it.
    struct Case {
        const char* name;
        std::vector<int> keys;  // ending with F10 in a date
        int choice;
        std::int32_t start, end;
    } cases[] = {
        {"in the start date", {'0', '1', '1', '5', '2', '6', keys::F10}, 1, day(2026, 1, 15), 0},
        {"in the end date, the bar moved before",
         {keys::ENTER, keys::ENTER, keys::DOWN, keys::DOWN, keys::ESC, '0', '6', '3', '0', '2', '6', keys::F10},
         3,
         0,
         day(2026, 6, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        reportCalls().clear();
        for (int k : c.keys) keys().key(k);
        // Placed between F10 and Ctrl-Esc, so that the report is shown to have run on F10 itself
        // and not on the key that closes the menu.
        keys().then([&] {
            ASSERT_EQ(reportCalls().size(), 1u) << "the report ran on F10";
            EXPECT_EQ(reportCalls()[0].choice, c.choice);
            EXPECT_EQ(reportCalls()[0].settings.startDate, c.start);
            EXPECT_EQ(reportCalls()[0].settings.endDate, c.end);
        });
        keys().key(keys::CTRL_ESC);
        dateMenu();
        EXPECT_EQ(keys().pending(), 0u);
        // Counted again after the menu has closed: leaving it must not run the report a second
        // time.
        EXPECT_EQ(reportCalls().size(), 1u);
    }
}

}  // namespace
}  // namespace zor::testing
