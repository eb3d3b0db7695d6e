// Frames, rules and their joints, painted areas, and what windows leave behind.
#include "screen_fixture.hpp"
#include "services/screen/screen_impl.hpp"

namespace zor::screen::testing {
namespace {

using FramesTest = ScreenTest;

TEST(BoxChar, JoinsLinesOfBothWeights) {
    struct Case {
        int up, down, left, right;
        std::uint8_t expected;
    } cases[] = {
        {1, 1, 0, 0, 0xB3}, {0, 0, 1, 1, 0xC4}, {0, 1, 0, 1, 0xDA},
        {1, 1, 1, 1, 0xC5}, {1, 1, 0, 2, 0xC6},  // single side, double rule: the joint of a browse separator
        {1, 1, 2, 0, 0xB5}, {2, 2, 2, 2, 0xCE}, {0, 2, 0, 2, 0xC9},
        {0, 0, 0, 1, 0xC4},  // a rule's loose end is still a straight line
        {1, 2, 0, 0, 0xBA},  // CP437 cannot mix weights on one axis: the heavier wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(boxChar(c.up, c.down, c.left, c.right), c.expected) << c.up << c.down << c.left << c.right;
}

TEST_F(FramesTest, RulesAcrossAFrameJoinWithTeesAndCrossAtTheirMeeting) {
    WindowDecl d;
    d.row = 3;
    d.col = 5;
    d.height = 10;
    d.width = 20;
    d.attr = 0x17;
    d.items = {box(1, 1, 10, 20), hrule(4, 1, 20, Line::Double), vrule(1, 10, 10),
               hrule(7, 4, 5)};  // inside the box, touching nothing
    scr.open(d);
    // Window (1,1) is display (3,5).
    EXPECT_EQ(chAt(3, 5), 0xDA) << picture();
    EXPECT_EQ(chAt(3, 24), 0xBF);
    EXPECT_EQ(chAt(12, 5), 0xC0);
    EXPECT_EQ(chAt(12, 24), 0xD9);
    EXPECT_EQ(chAt(6, 5), 0xC6);   // double rule meets the single left side
    EXPECT_EQ(chAt(6, 24), 0xB5);  // and the right side
    EXPECT_EQ(chAt(3, 14), 0xC2);  // the divider hangs from the top line
    EXPECT_EQ(chAt(12, 14), 0xC1);
    EXPECT_EQ(chAt(6, 14), 0xD8);  // single divider crossing the double rule
    EXPECT_EQ(at(9, 8, 5), std::string(5, '\xC4'));
    EXPECT_EQ(chAt(9, 7), ' ');  // no joint where the short rule stops short of the frame
    EXPECT_EQ(attrAt(6, 5), 0x17);
}

TEST_F(FramesTest, ItemsDrawInOrderSoTextsStandOverRulesAndPaintKeepsCharacters) {
    WindowDecl d;
    d.row = 1;
    d.col = 1;
    d.height = 6;
    d.width = 30;
    d.attr = 0x3F;
    d.items = {box(1, 1, 6, 30), hrule(3, 1, 30), text(3, 4, "(Basic)"), paint(5, 2, 1, 5, 0x31),
               fill(2, 2, 1, 3, 0xB1, 0x37)};
    scr.open(d);
    EXPECT_EQ(at(3, 4, 7), "(Basic)");
    EXPECT_EQ(chAt(3, 3), 0xC4);
    EXPECT_EQ(chAt(3, 1), 0xC3);
    EXPECT_EQ(attrAt(5, 2), 0x31);
    EXPECT_EQ(chAt(5, 2), ' ');
    EXPECT_EQ(at(2, 2, 3), "\xB1\xB1\xB1");
    EXPECT_EQ(attrAt(2, 4), 0x37);
    EXPECT_EQ(attrAt(2, 5), 0x3F);
}

TEST_F(FramesTest, ClosingAWindowGivesBackWhatLayUnderIt) {
    scr.show(10, 10, "UNDERNEATH");
    const Grid before = scr.grid();
    WindowDecl d;
    d.row = 8;
    d.col = 5;
    d.height = 5;
    d.width = 20;
    d.attr = 0x70;
    d.items = {box(1, 1, 5, 20), text(2, 2, "TOP")};
    scr.open(d);
    EXPECT_EQ(at(9, 6, 3), "TOP");
    EXPECT_EQ(at(10, 10, 10), "          ");
    {
        WindowDecl inner = d;
        inner.row = 9;
        inner.col = 7;
        Window w(scr, inner);
        EXPECT_EQ(scr.depth(), 2);
    }
    EXPECT_EQ(at(9, 6, 3), "TOP");
    scr.close();
    EXPECT_EQ(scr.grid(), before) << picture();
}

TEST_F(FramesTest, ShowBlankAndScrollCountFromTheTopWindowInItsColours) {
    WindowDecl d;
    d.row = 5;
    d.col = 11;
    d.height = 8;
    d.width = 30;
    d.attr = 0x17;
    scr.open(d);
    for (int r = 1; r <= 4; ++r) scr.show(r + 1, 2, "ROW" + std::to_string(r));
    EXPECT_EQ(at(6, 12, 4), "ROW1");
    scr.scroll(2, 2, 4, 10, 1);
    EXPECT_EQ(at(6, 12, 4), "ROW2");
    EXPECT_EQ(at(8, 12, 4), "ROW4");
    EXPECT_EQ(at(9, 12, 4), "    ");
    scr.scroll(2, 2, 4, 10, -1);
    EXPECT_EQ(at(6, 12, 4), "    ");
    EXPECT_EQ(at(7, 12, 4), "ROW2");
    scr.setColours(0x70);
    scr.show(1, 1, "X");
    EXPECT_EQ(attrAt(5, 11), 0x70);
    scr.resetColours();
    scr.blank(2, 2, 1, 4);
    EXPECT_EQ(attrAt(6, 12), 0x17);
    scr.show(3, 20, Decimal::fromUnits(123456, 2), pic::number("$##,##0.00"));
    EXPECT_EQ(at(7, 30, 10), " $1,234.56");
}

TEST(Centre, PadsToTheWidthWithTheTextInTheMiddle) {
    EXPECT_EQ(centre("SHARING FILE: accounts", 30), "    SHARING FILE: accounts    ");
    EXPECT_EQ(centre("ODD", 6), " ODD  ");
    EXPECT_EQ(centre("  TRIMMED  ", 9), " TRIMMED ");
    EXPECT_EQ(centre("TOO LONG", 3), "TOO");
}

}  // namespace
}  // namespace zor::screen::testing
