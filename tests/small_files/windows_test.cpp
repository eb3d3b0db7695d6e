// The three windows as drawn: frame and separators, titles, locator brackets, footers and the
// list columns; the pay-to window at its fixed place with its bars and blinking mark.
#include "small_files_fixture.hpp"

namespace zor::basefiles::testing {
namespace {

// A text expected at a 1-based row and column counted from the window's own corner; exactly as
// many cells are read as the text is long.
struct Shown {
    int row, col;
    std::string text;
};

// Declared ahead because Member holds a pointer to a method of Windows, while Windows takes Member
// as its test parameter.
class Windows;

struct Member {
    const char* name;
    const BrowseDecl& (*decl)();
    int height, width;
    screen::Attr attr;
    int singleRule;            // the single-line separator above the footer
    std::vector<Shown> texts;  // titles, locator brackets and labels, footer
    Shown firstRow;            // list row 1 with the one record of the fixture
    void (Windows::*fill)();
};

class Windows : public SmallFiles, public ::testing::WithParamInterface<Member> {
public:
    // These three wrappers fix the record's values, so that one pointer type without arguments can
    // stand in the table; the text in firstRow must match what the wrapper stores.
    void oneLabel() { label("DRY GOODS"); }
    void oneTrailerType() { trailerType("REEFER53"); }
    void onePayTo() { payTo(12, "FIRST BANK OF AMES", "100 MAIN ST"); }
};

TEST_P(Windows, AreDrawnAsTheirTableSays) {
    const Member& m = GetParam();
    (this->*m.fill)();
    // The checks are queued before the browse starts and run while its window is open; the
    // Ctrl-Esc queued after them lets runBrowse return.
    keys.then([&] {
            const int h = m.height, w = m.width;
            EXPECT_EQ(chAt(1, 1), 0xDA) << picture();
            EXPECT_EQ(chAt(h, w), 0xD9);
            // Codes 0xC6 and 0xB5 join a double line to the single side borders, 0xC3 and 0xB4 a
            // single line.
            EXPECT_EQ(chAt(5, 1), 0xC6) << "double separator";
            EXPECT_EQ(chAt(5, w), 0xB5);
            EXPECT_EQ(chAt(m.singleRule, 1), 0xC3) << "single separator";
            EXPECT_EQ(chAt(m.singleRule, w), 0xB4);
            EXPECT_EQ(attrAt(3, 2), m.attr);
            for (const Shown& t : m.texts)
                EXPECT_EQ(at(t.row, t.col, static_cast<int>(t.text.size())), t.text) << t.row << "," << t.col;
            EXPECT_EQ(at(m.firstRow.row, m.firstRow.col, static_cast<int>(m.firstRow.text.size())), m.firstRow.text);
            const BrowseDecl& d = m.decl();
            EXPECT_EQ(bar(d), 1);
            // The bar covers barCol up to barCol + barWidth - 1, so the next cell must already
            // have another colour.
            for (int c = d.barCol; c < d.barCol + d.barWidth; ++c) EXPECT_EQ(attrAt(d.listRow, c), d.barAttr) << c;
            EXPECT_NE(attrAt(d.listRow, d.barCol + d.barWidth), d.barAttr) << "the bar ends at its width";
            // The cursor is given in screen cells. Window row 4, the locator's, is screen row
            // windowRow + 3: a window at row 7 has it on row 10.
            EXPECT_EQ(keys.cursor().row, scr.windowRow() + 3);
            EXPECT_EQ(keys.cursor().col, scr.windowCol() + d.locator->col - 1);
        })
        .key(keys::CTRL_ESC);
    runBrowse(st, m.decl());
    EXPECT_EQ(scr.depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Members, Windows,
    // clang-format off
    ::testing::Values(
        Member{"SHOWLABEL", SHOWLABEL_BROWSE, 15, 31, 0x70, 13,
               {{2, 5, "LABELS AND DESCRIPTIONS"}, {4, 3, "["}, {4, 29, "]"}, {14, 4, "NOT IN TABLE?  INS = ADD"}},
               {6, 4, "DRY GOODS"}, &Windows::oneLabel},
        Member{"SHOTRLR", SHOTRLR_BROWSE, 14, 16, 0x70, 12,
               {{2, 3, "TRAILER TYPE"}, {3, 6, "UPDATE"}, {4, 4, "["}, {4, 13, "]"}, {13, 4, "INS = ADD"}},
               {6, 5, "REEFER53"}, &Windows::oneTrailerType},
        Member{"SHOPAYCODE", SHOPAYCODE_BROWSE, 13, 75, 0x17, 11,
               {{2, 31, "PAY TO COMPANY"}, {4, 4, "["}, {4, 35, "] COMPANY NAME"},
                {12, 3, "!"},
                {12, 5, "This is the company and address to RECEIVE payment on your frt. bills."}},
               {6, 3, "   12  FIRST BANK OF AMES              100 MAIN ST"}, &Windows::onePayTo}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(SmallFiles, PayToWindowStandsAtItsPlaceWithItsBarsAndBlinkingMark) {
    payTo(1, "FIRST BANK OF AMES");
    keys.then([&] {
            EXPECT_EQ(scr.windowRow(), 7);
            EXPECT_EQ(scr.windowCol(), 4);
            // Both ends are included; the cell after the last one is checked to be back in the
            // window's colour.
            struct Bar {
                int row, from, to;
            };
            for (const Bar& b : {Bar{2, 3, 73}, Bar{4, 4, 4}, Bar{4, 35, 57}, Bar{12, 4, 74}}) {
                for (int c = b.from; c <= b.to; ++c) EXPECT_EQ(attrAt(b.row, c), 0x1F) << b.row << "," << c;
                EXPECT_EQ(attrAt(b.row, b.to + 1), 0x17) << "bar ends at " << b.to;
            }
            // 0x9F is the bar's 0x1F with the blink bit 0x80 added, which is why the bar on row 12
            // starts only at column 4.
            EXPECT_EQ(attrAt(12, 3), 0x9F) << "the blinking mark";
            EXPECT_EQ(attrAt(4, 5), 0x17) << "the locator text";
        })
        .key(keys::CTRL_ESC);
    SHOPAYCODE(st);
}

// The label and trailer-type forms have no place of their own: each opens against the row
// under the bar, below it when it fits, else above it, and never over it.
TEST_F(SmallFiles, TheChangeFormOpensBesideTheRowBeingChanged) {
    struct Case {
        const char* name;
        const BrowseDecl& (*decl)();
        int formHeight;
        // The list runs from row 6 to the row above the single rule: rows 6 to 12 for labels, so 6
        // moves reach the last, and rows 6 to 11 for trailer types, so 5 do.
        int downs;  // bar moves before Enter
    } cases[] = {
        {"UPDLABEL, first row", SHOWLABEL_BROWSE, 6, 0},
        {"UPDLABEL, last row", SHOWLABEL_BROWSE, 6, 6},
        {"UPDTRLRTYP, first row", SHOTRLR_BROWSE, 4, 0},
        {"UPDTRLRTYP, last row", SHOTRLR_BROWSE, 4, 5},
    };
    // Eight records are more than either list can show, so the last visible row is filled too.
    for (const char* text : {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8"}) {
        addLabel(*this, 0, text);
        addTrailerType(*this, 0, text);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BrowseDecl& d = c.decl();
        int barRow = 0;
        for (int i = 0; i < c.downs; ++i) keys.key(keys::DOWN);
        // Taken before Enter, as windowRow gives the form's row once that is open. Two 1-based
        // offsets are added, hence the - 2: window row 5, listRow 6 and bar 7 give screen row 16.
        keys.then([&] { barRow = scr.windowRow() + d.listRow + bar(d) - 2; }).key(keys::ENTER);
        keys.then([&] {
            const int top = scr.windowRow();
            EXPECT_EQ(scr.depth(), 2) << picture();
            // With the bar on row 16 and a form 6 high, the top is 17 below it, or 10 above it,
            // filling rows 10 to 15.
            EXPECT_TRUE(top == barRow + 1 || top + c.formHeight == barRow)
                << "form at row " << top << ", the row changed is " << barRow << picture();
        });
        // The first Ctrl-Esc leaves the form, the second the list.
        keys.keys({keys::CTRL_ESC, keys::CTRL_ESC});
        runBrowse(st, d);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

}  // namespace
}  // namespace zor::basefiles::testing
