// The cells of the report menu, the date menu and the printer port window: characters and
// attributes at the documented rows and columns (screen coordinates), checked while each
// screen waits for its first key.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "reports/printer_choice.hpp"
#include "services/screen/help_file.hpp"

namespace zor::testing {
namespace {

using namespace zor::screen;

struct CellRun {
    int row, col;
    std::string cp437;  // the characters from (row, col) on
    Attr attr;
};

// Also a run of one character repeated: fillRun(2, 1, 80, 0xB1, 0x37).
CellRun fillRun(int row, int col, int width, unsigned char ch, Attr attr) {
    return {row, col, std::string(static_cast<std::size_t>(width), static_cast<char>(ch)), attr};
}

// Each run is compared whole, so a wrong run is one failure that shows what stands there.
void expectCells(const Headless& shown, const std::vector<CellRun>& runs) {
    for (const CellRun& run : runs) {
        const int width = static_cast<int>(run.cp437.size());
        std::vector<int> attrs;
        for (int i = 0; i < width; ++i) attrs.push_back(shown.attr(run.row, run.col + i));
        EXPECT_EQ(shown.text(run.row, run.col, width), run.cp437) << "at row " << run.row << ", column " << run.col;
        EXPECT_EQ(attrs, std::vector<int>(run.cp437.size(), run.attr))
            << "attributes at row " << run.row << ", column " << run.col;
    }
}

constexpr unsigned char MEDIUM = 0xB1, LIGHT = 0xB0;
constexpr unsigned char H = 0xC4, V = 0xB3, TL = 0xDA, TR = 0xBF, BL = 0xC0, BR = 0xD9;
constexpr unsigned char TEE_DOWN = 0xC2, TEE_UP = 0xC1, TEE_RIGHT = 0xC3, TEE_LEFT = 0xB4, CROSS = 0xC5;

std::string chars(std::initializer_list<unsigned char> codes) {
    std::string s;
    for (unsigned char c : codes) s.push_back(static_cast<char>(c));
    return s;
}

TEST_F(ReportMenusTest, ReportMenuScreen) {
    const std::vector<CellRun> cells = {
        {1, 1, "     F1=Help, Navigation Keys To Select, ENTER or F10=Accept, CTRL-ESC=Exit", 0x17},
        fillRun(1, 76, 5, ' ', 0x17),
        fillRun(2, 1, 80, MEDIUM, 0x37),
        fillRun(6, 1, 80, MEDIUM, 0x37),
        fillRun(7, 1, 5, MEDIUM, 0x37),
        fillRun(7, 6, 72, LIGHT, 0x07),
        fillRun(7, 78, 3, MEDIUM, 0x37),
        fillRun(8, 1, 5, MEDIUM, 0x37),
        {8, 6, chars({LIGHT}), 0x07},
        fillRun(18, 1, 5, MEDIUM, 0x37),
        {18, 6, chars({LIGHT}), 0x07},
        fillRun(19, 1, 6, MEDIUM, 0x37),
        fillRun(20, 1, 80, MEDIUM, 0x37),
        fillRun(24, 1, 80, MEDIUM, 0x37),
        fillRun(25, 1, 80, ' ', 0x17),
        // The box, its dividers at columns 32 and 57 and its rules at rows 10 and 17.
        {8, 7, chars({TL, H}), 0x71},
        {8, 31, chars({H, TEE_DOWN, H}), 0x71},
        {8, 56, chars({H, TEE_DOWN, H}), 0x71},
        {8, 79, chars({H, TR}), 0x71},
        {9, 7, chars({V}), 0x71},
        {9, 80, chars({V}), 0x71},
        {10, 7, chars({TEE_RIGHT, H}), 0x71},
        {10, 31, chars({H, CROSS, H}), 0x71},
        {10, 57, chars({CROSS}), 0x71},
        {10, 80, chars({TEE_LEFT}), 0x71},
        {17, 7, chars({TEE_RIGHT}), 0x71},
        {17, 32, chars({CROSS}), 0x71},
        {17, 57, chars({CROSS}), 0x71},
        {17, 80, chars({TEE_LEFT}), 0x71},
        {18, 32, chars({V}), 0x71},
        {19, 7, chars({BL, H}), 0x71},
        {19, 32, chars({TEE_UP}), 0x71},
        {19, 57, chars({TEE_UP}), 0x71},
        {19, 80, chars({BR}), 0x71},
        // Headings on their painted bars.
        {9, 8, " ", 0x71},
        {9, 31, " ", 0x71},
        {9, 9, "PAYABLE AND RECEIVABLE", 0x74},
        {9, 34, " ", 0x71},
        {9, 35, "CUSTOMERS AND RATES", 0x74},
        {9, 54, " ", 0x71},
        {9, 61, " ", 0x71},
        {9, 62, " OTHER LISTS", 0x74},
        {9, 74, " ", 0x71},
        // Report items; the bar (0x0F) stands on the first, as wide as its text.
        {11, 9, "Billing Ready Report", 0x0F},
        {11, 29, " ", 0x71},
        {11, 35, "Shipper Activity", 0x71},
        {11, 61, "Company Drivers", 0x71},
        {12, 9, "Agents Commissions", 0x71},
        {12, 35, "Consignee Activity", 0x71},
        {12, 61, "T-Lease Carriers", 0x71},
        {13, 9, "Driver Settlements", 0x71},
        {13, 35, "Bill-To Activity", 0x71},
        {13, 61, "T-Lease Drivers", 0x71},
        {14, 9, "T-Lease Settlements", 0x71},
        {14, 35, "All Accounts List", 0x71},
        {14, 61, "Broker Carriers", 0x71},
        {15, 9, "Broker Settlements", 0x71},
        {15, 35, "TL Rates By Shipper", 0x71},
        {15, 61, "Sales Agent List", 0x71},
        {16, 9, "Expiring Documents     ", 0x71},
        {16, 35, "LTL Rates By Shipper", 0x71},
        {16, 61, "Revenue By Dates", 0x71},
        // Command items: the first letter of each on 0x70.
        {18, 10, "S", 0x70},
        {18, 11, "ELECT PRINTER PORT", 0x71},
        {18, 38, "R", 0x70},
        {18, 39, "EPORT WRITER", 0x71},
        {18, 61, "E", 0x70},
        {18, 62, "XIT REPORT MENU", 0x71},
    };
    keys().then([&] { expectCells(keys(), cells); }).key(keys::CTRL_ESC);
    reportMenu();
    EXPECT_EQ(keys().pending(), 0u);
}

// clang-format off
TEST_F(ReportMenusTest, ReportMenuBarFollowsTheItemUnderIt) {
    // On the right-hand column the bar keeps off the box frame at column 80.
    keys().keys({keys::END}).then([&] {
        expectCells(keys(), {{18, 61, "EXIT REPORT MENU", 0x0F}, {18, 77, "   ", 0x71}, {18, 80, chars({V}), 0x71}});
        expectCells(keys(), {{11, 9, "Billing Ready Report", 0x71}});
    }).key(keys::CTRL_ESC);
    reportMenu();
}
// clang-format on

TEST_F(ReportMenusTest, DateMenuWindow) {
    // The window stands at screen row 4, column 27: window (r, c) is screen (r + 3, c + 26).
    const std::string select = "Select " + chars({0x19, 0x18}) + ", ENTER";
    const std::vector<CellRun> cells = {
        {4, 27, chars({TL, H}), 0x17},
        {4, 53, chars({H, TR}), 0x17},
        {21, 27, chars({BL, H}), 0x17},
        {21, 54, chars({BR}), 0x17},
        {12, 27, chars({V}), 0x17},
        {12, 54, chars({V}), 0x17},
        // Rules at window rows 3, 6 and 16, columns 4 to 25, apart from the frame.
        {6, 28, "  " + std::string(22, static_cast<char>(H)) + "  ", 0x17},
        {9, 28, "  " + std::string(22, static_cast<char>(H)) + "  ", 0x17},
        {19, 28, "  " + std::string(22, static_cast<char>(H)) + "  ", 0x17},
        {5, 30, "BILLDATE RANGE REPORTS", 0x1A},
        {5, 29, " ", 0x17},
        {5, 52, " ", 0x17},
        {7, 30, "[", 0x1A},
        {7, 31, "        ", 0x70},  // the start date, blank when zero, being edited
        {7, 39, "]", 0x1A},
        {7, 40, " ", 0x17},
        {7, 41, "START DATE", 0x1A},
        {8, 30, "[", 0x1A},
        {8, 31, "        ", 0x17},
        {8, 39, "]", 0x1A},
        {8, 41, "END DATE", 0x1A},
        {10, 30, "Revenue By Dates", 0x17},
        {11, 30, "Shipper Activity", 0x17},
        {12, 30, "Bill To Activity", 0x17},
        {13, 30, "Consignee Activity", 0x17},
        {14, 30, "Agent Commsion Report", 0x17},
        {15, 30, "Brokerage Settlements", 0x17},
        {16, 30, "Trip Lease Settlements", 0x17},
        {17, 30, "Company Drv Settlements", 0x17},
        {18, 30, "EXIT THIS MENU", 0x17},
        {20, 30, select + "     ", 0x1A},
        {20, 51, " ", 0x17},
    };
    keys().then([&] { expectCells(keys(), cells); }).key(keys::CTRL_ESC);
    dateMenu();
    EXPECT_EQ(keys().pending(), 0u);
}

// clang-format off
TEST_F(ReportMenusTest, DateMenuBarOnItems) {
    keys().keys({keys::ENTER, keys::ENTER}).then([&] {
        expectCells(keys(), {{10, 30, "Revenue By Dates       ", 0x70}, {7, 31, "        ", 0x17}});
    }).keys({keys::DOWN}).then([&] {
        expectCells(keys(), {{10, 30, "Revenue By Dates", 0x17}, {11, 30, "Shipper Activity       ", 0x70}});
    }).key(keys::CTRL_ESC);
    dateMenu();
}
// clang-format on

TEST_F(ReportMenusTest, PrinterPortWindow) {
    // The window stands at screen row 5, column 20: window (r, c) is screen (r + 4, c + 19).
    const std::string select = "Select " + chars({0x1B}) + " " + chars({0x1A}) + ", then F10 to continue.";
    const std::vector<CellRun> cells = {
        {5, 20, chars({TL, H}), 0x17},
        {5, 59, chars({H, TR}), 0x17},
        {9, 20, chars({BL}), 0x17},
        {9, 60, chars({BR}), 0x17},
        {6, 20, chars({V}), 0x17},
        {6, 22, " ", 0x17},
        {6, 23, "        SELECT PRINTER PORT         ", 0x1F},
        {6, 59, " ", 0x17},
        {7, 29, "LPT1:", 0x70},  // the bar, on the first port while none is chosen
        {7, 34, " ", 0x17},
        {7, 35, "LPT2:", 0x17},
        {7, 41, "LPT3:", 0x17},
        {7, 47, "COM1:", 0x17},
        {7, 53, "COM2:", 0x17},
        {8, 21, " ", 0x17},
        {8, 22, "  " + select + "  ", 0x1F},
        {8, 59, " ", 0x17},
    };
    keys().then([&] { expectCells(keys(), cells); }).key(keys::CTRL_ESC);
    reports::PRN_CHOICE(st, g());
    EXPECT_EQ(keys().pending(), 0u);
}

TEST_F(ReportMenusTest, PrinterPortWindowShowsThePortChosenBefore) {
    g().port = "COM1";
    keys().then([&] { expectCells(keys(), {{7, 29, "LPT1:", 0x17}, {7, 47, "COM1:", 0x70}}); }).key(keys::ESC);
    reports::PRN_CHOICE(st, g());
}

// F1 shows each screen's own topic; the report menu's names every item that opens the date
// menu, in whichever column it stands.
TEST_F(ReportMenusTest, F1ShowsTheTopicOfEachScreen) {
    screen::HelpFile help;
    ASSERT_TRUE(help.load(std::filesystem::path(ZOR_SOURCE_DIR) / "help" / "zor.hlp"));
    struct Case {
        const char* topic;
        std::function<void()> run;
    } cases[] = {
        {"rpthlp", [&] { reportMenu(); }},
        {"datehlp", [&] { dateMenu(); }},
        {"prnhlp", [&] { reports::PRN_CHOICE(st, g()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        const auto text = help.topic(c.topic);
        ASSERT_TRUE(text) << "no topic [" << c.topic << "]";
        freshScreen();
        st.screen().setHelpFile("zor.hlp");
        keys().key(keys::F1).then([&] {
            EXPECT_NE(keys().grid().dump().find(" HELP "), std::string::npos) << keys().dump();
            EXPECT_NE(keys().grid().dump().find(text->front()), std::string::npos) << keys().dump();
        });
        keys().keys({keys::ESC, keys::CTRL_ESC});
        c.run();
        EXPECT_EQ(keys().pending(), 0u);
    }
    const auto menuLines = help.topic("rpthlp");
    ASSERT_TRUE(menuLines);
    std::string menuTopic;
    for (const std::string& line : *menuLines) menuTopic += line + "\n";
    for (int choice = 1; choice <= 18; ++choice)
        if (opensDateMenu(choice)) {
            const std::string item(reports::REPORTMENU_ITEMS[static_cast<std::size_t>(choice - 1)].text);
            EXPECT_NE(menuTopic.find(item), std::string::npos) << item << " is not named in the report menu's help";
        }
}

}  // namespace
}  // namespace zor::testing
