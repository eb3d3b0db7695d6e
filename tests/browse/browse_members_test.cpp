// The member windows as the engine draws them, and the menu items that open them.
#include "basefiles/basemenu.hpp"
#include "browse_fixture.hpp"

namespace zor::basefiles::testing {
namespace {

// One line of the table per member window. row and col are places on the display; the other
// columns are counted from the window's left edge, starting at 1. labelCol is the column of the
// bracket that closes the locator, and name becomes the suffix of the test's name.
struct Member {
    const char* name;
    const BrowseDecl& (*decl)();
    int row, col, height, width;
    const char* title;
    int titleCol;
    const char* label;
    int labelCol;
    int headingCol;
    int pageSize;
};

class MemberWindows : public BrowseTest, public ::testing::WithParamInterface<Member> {};

// clang-format off
TEST_P(MemberWindows, AreDrawnWhereTheirTableSays) {
    const Member& m = GetParam();
    // The fixture's helpers read their geometry from decl, so it has to be replaced before any of
    // them is used.
    decl = m.decl();
    // The helpers add the window's own row and col to each place they read, so a window declared
    // in the wrong spot would still pass the checks below. Only this comparison with the table
    // pins it to the display.
    ASSERT_EQ(decl.window.row, m.row);
    ASSERT_EQ(decl.window.col, m.col);
    // The parameter decides which of the six files the browse reads, so each gets one record and
    // the list has a row to show.
    zor::testing::addAccount(st, 1, "ONE");
    zor::testing::addAgent(st, 1, "ONE");
    zor::testing::addRecord(st.brokers, [&] { st.BRC.BRKCODE = 1; st.BRC.COMPANY = "ONE"; });
    zor::testing::addRecord(st.drivers, [&] { st.DRV.DRVCODE = 1; st.DRV.NAME = "ONE"; });
    zor::testing::addRecord(st.tlcarriers, [&] { st.TLC.TLCCODE = 1; st.TLC.COMPANY = "ONE"; });
    zor::testing::addRecord(st.tldrivers, [&] { st.TLD.TLDCODE = 1; st.TLD.NAME = "ONE"; });
    keys.then([&] {
        const int h = m.height, w = m.width;
        // Two opposite corners are enough to fix both the window's place and its size.
        EXPECT_EQ(keys.ch(screenRow(1), screenCol(1)), 0xDA) << keys.dump();
        EXPECT_EQ(keys.ch(screenRow(h), screenCol(w)), 0xD9);
        EXPECT_EQ(keys.ch(screenRow(7), screenCol(1)), 0xC6);  // the double separator joins the sides
        EXPECT_EQ(keys.ch(screenRow(7), screenCol(w)), 0xB5);
        // The list starts in window row 8, so the line below it is row 8 + pageSize, which is also
        // the window's height: 8 + 10 = 18 for the accounts, 8 + 8 = 16 for the agents.
        EXPECT_EQ(keys.ch(screenRow(8 + m.pageSize), screenCol(2)), 0xC4);  // the bottom line
        EXPECT_EQ(textAt(2, m.titleCol, static_cast<int>(std::string(m.title).size())), m.title);
        EXPECT_EQ(keys.attr(screenRow(2), screenCol(m.titleCol)), 0x1F);
        // The locator's 25 cells lie between the brackets. With the label at 29, the opening
        // bracket is at 29 - 26 = 3, the text runs from 4 to 28, and the waiting cursor stands at
        // 29 - 25 = 4.
        EXPECT_EQ(textAt(4, m.labelCol - 26, 1), "[");
        EXPECT_EQ(textAt(4, m.labelCol, static_cast<int>(std::string(m.label).size())), m.label);
        EXPECT_EQ(keys.attr(screenRow(4), screenCol(m.labelCol)), 0x1F);
        EXPECT_EQ(keys.attr(screenRow(4), screenCol(m.labelCol - 1)), 0x17);  // the locator text
        EXPECT_NE(textAt(6, m.headingCol, 3), "   ");
        EXPECT_EQ(keys.attr(screenRow(6), screenCol(m.headingCol)), 0x1F);
        // The number is right-aligned in five cells, so 1 is shown after four blanks.
        EXPECT_EQ(textAt(8, 4, 5), "    1");
        EXPECT_EQ(nameAt(1), "ONE");
        EXPECT_EQ(bar(), 1);
        EXPECT_EQ(keys.cursor().row, screenRow(4));
        EXPECT_EQ(keys.cursor().col, screenCol(m.labelCol - 25));
    });
    keys.key(keys::CTRL_ESC);
    run();
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(
    Members, MemberWindows,
    ::testing::Values(
        Member{"SHOWACCT", accountsBrowse, 5, 11, 18, 61, "ACCOUNTS UPDATE", 24, "] COMPANY NAME", 29, 4, 10},
        Member{"SHOACCT", accountLookupBrowse, 5, 11, 18, 61, "ACCOUNTS LOOKUP", 24, "] COMPANY NAME", 30, 4, 10},
        Member{"SHOWAGT", agentsBrowse, 6, 9, 16, 64, "SALES AGENT UPDATE", 24, "] AGENCY NAME", 29, 5, 8},
        Member{"SHOAGT", agentLookupBrowse, 5, 9, 16, 64, "SALES AGENT LOOKUP", 24, "] AGENCY NAME", 29, 5, 8},
        Member{"SHOWBRC", brokersBrowse, 5, 10, 17, 61, "BROKERAGE CARRIERS UPDATE", 20, "] CARRIER NAME", 29, 5, 9},
        Member{"SHOWDRV", driversBrowse, 5, 9, 17, 64, "COMPANY DRIVER UPDATE", 23, "] DRIVER NAME", 29, 5, 9},
        Member{"SHOWTLC", tlCarriersBrowse, 5, 10, 17, 61, "TRIPLEASE OWNERS/CARRIERS UPDATE", 16,
               "] OWNER/CARRIER NAME", 29, 5, 9},
        Member{"SHOTLC", tlCarrierLookupBrowse, 5, 10, 17, 62, "TRIPLEASE OWNERS/CARRIERS LOOKUP", 16,
               "] OWNER/CARRIER NAME", 29, 4, 9},
        Member{"SHOWTLD", tlDriversBrowse, 5, 10, 17, 61, "TRIPLEASE DRIVER UPDATE", 20, "] DRIVER NAME", 29, 6, 9}),
    [](const auto& param) { return std::string(param.param.name); });

// clang-format off
TEST_F(BrowseTest, TheMenuItemsOpenTheirBrowses) {
    // choice is the item's position in the menu, counted from 1.
    struct Item {
        int choice;
        const BrowseDecl& (*decl)();
    };
    // Keep the choices ascending: the loop below only ever moves the menu bar down.
    const Item items[] = {{2, accountsBrowse}, {4, tlDriversBrowse}, {5, tlCarriersBrowse},
                          {6, brokersBrowse},  {8, agentsBrowse}, {9, driversBrowse}};
    int under = 1;  // the menu bar stays on the item last used
    for (const Item& it : items) {
        // Queues just the Downs still missing: one from 1 to 2, then two from 2 to 4.
        for (; under < it.choice; ++under) keys.key(keys::DOWN);
        // The checks play after this loop has ended, when the loop variable no longer exists, so
        // the function pointer is copied into the lambda.
        keys.key(keys::ENTER).then([&, d = it.decl] {
            const BrowseDecl& b = d();
            // Two windows are open: the menu and the browse on top of it.
            EXPECT_EQ(station.scr.depth(), 2);
            // Reads the whole display row that holds the title, the window's second, so the
            // title's column does not matter here.
            const std::string title = keys.text(b.window.row + 1, 1, 80);
            EXPECT_NE(title.find(b.window.items[2].text), std::string::npos) << keys.dump();
        });
        // Closes the browse and returns to the menu, ready for the next item's keys.
        keys.key(keys::CTRL_ESC);
    }
    // The last Ctrl-Esc is for the menu itself, so that BASEMENU returns.
    keys.key(keys::CTRL_ESC);
    // An empty file would send each browse straight into an add: one record in each.
    zor::testing::addAccount(st, 1, "ONE");
    zor::testing::addAgent(st, 1, "ONE");
    zor::testing::addRecord(st.brokers, [&] { st.BRC.BRKCODE = 1; st.BRC.COMPANY = "ONE"; });
    zor::testing::addRecord(st.drivers, [&] { st.DRV.DRVCODE = 1; st.DRV.NAME = "ONE"; });
    zor::testing::addRecord(st.tlcarriers, [&] { st.TLC.TLCCODE = 1; st.TLC.COMPANY = "ONE"; });
    zor::testing::addRecord(st.tldrivers, [&] { st.TLD.TLDCODE = 1; st.TLD.NAME = "ONE"; });
    // The queued keys play only now, with the records already in place.
    BASEMENU(st);
    EXPECT_EQ(keys.pending(), 0u);
}
// clang-format on

}  // namespace
}  // namespace zor::basefiles::testing
