// The accept loop: the order of fields, Esc back through hidden fields, alerted keys, the
// select-all replay, menus, lists, prompts, help, and where unplaced windows go.
#include "screen_fixture.hpp"

namespace zor::screen::testing {
namespace {

class AcceptTest : public ScreenTest {
protected:
    std::int32_t weight = 0;
    std::uint8_t brk = 0;
    std::string name = "SMITH";
    std::string chosen;
    std::int32_t barRow = 1;

    // 1 hidden, 2 weight, 3 display, 4 name, 5 prompt, 6 hidden.
    // clang-format off
    WindowDecl form() {
        WindowDecl d;
        d.row = 5;
        d.col = 10;
        d.height = 10;
        d.width = 50;
        d.attr = 0x17;
        d.help = "t";
        d.fields = {hidden(1, 40), entry(2, 5, pic::number("###,##0"), bind(weight), "c1"),
                    display(3, 5, pic::number("#0"), bind(brk)), entry(4, 5, pic::text(10), bind(name, 10)),
                    prompt(6, 5, "PRESS A KEY"), hidden(6, 30)};
        return d;
    }
    // clang-format on

    std::vector<int> completions(int count) {
        std::vector<int> seen;
        for (int i = 0; i < count; ++i) {
            int f = scr.accept();
            seen.push_back(f * 1000 + scr.lastKey());
        }
        return seen;
    }
};

TEST_F(AcceptTest, FieldsComeInOrderAndEscGoesBackThroughTheHiddenFirstField) {
    Window w(scr, form());
    keys.keys({'7', keys::ENTER, keys::ESC, keys::ESC});
    EXPECT_EQ(scr.accept(), 1);  // hidden: at once, no key yet
    EXPECT_EQ(scr.lastKey(), keys::NONE);
    EXPECT_EQ(scr.accept(), 2);
    EXPECT_EQ(scr.lastKey(), keys::ENTER);
    EXPECT_EQ(weight, 7);
    EXPECT_EQ(scr.nextField(), 4);  // the display field is passed over
    EXPECT_EQ(scr.accept(), 4);
    EXPECT_EQ(scr.lastKey(), keys::ESC);
    EXPECT_EQ(name, "SMITH     ");  // left backwards: the value is still taken
    EXPECT_EQ(scr.accept(), 2);
    EXPECT_EQ(scr.lastKey(), keys::ESC);
    EXPECT_EQ(scr.accept(), 1);  // reached by Esc: returns at once with Esc
    EXPECT_EQ(scr.lastKey(), keys::ESC);
}

TEST_F(AcceptTest, UpOntoTheHiddenFirstFieldComesStraightBack) {
    Window w(scr, form());
    keys.keys({keys::UP, '5', keys::ENTER});
    scr.accept();
    EXPECT_EQ(scr.accept(), 2);
    EXPECT_EQ(scr.lastKey(), keys::UP);
    EXPECT_EQ(scr.accept(), 1);
    EXPECT_EQ(scr.lastKey(), keys::UP);
    EXPECT_EQ(scr.accept(), 2);  // not Esc: on again
    EXPECT_EQ(weight, 5);
}

// Each window sees its own keys: one opened by the Esc that left a field below passes its
// hidden first field forward, and closing it gives the window below its last key back.
TEST_F(AcceptTest, AWindowOpenedByAnEscStartsWithNoKey) {
    Window below(scr, form());
    keys.keys({'7', keys::ESC});
    scr.accept();
    EXPECT_EQ(scr.accept(), 2);
    ASSERT_EQ(scr.lastKey(), keys::ESC);
    {
        Window above(scr, form());
        keys.keys({keys::ENTER});
        EXPECT_EQ(scr.accept(), 1);
        EXPECT_EQ(scr.lastKey(), keys::NONE);
        EXPECT_EQ(scr.nextField(), 2) << "the hidden first field passes on, not back";
        EXPECT_EQ(scr.accept(), 2);
    }
    EXPECT_EQ(scr.lastKey(), keys::ESC);
    EXPECT_EQ(scr.accept(), 1);  // reached by the Esc below
    EXPECT_EQ(scr.lastKey(), keys::ESC);
}

TEST_F(AcceptTest, AnAlertedKeyReturnsAtOnceAndLeavesThePartialEditOnTheScreen) {
    Window w(scr, form());
    scr.alert(keys::F10);
    keys.keys({'4', '2', keys::F10});
    scr.accept();
    EXPECT_EQ(scr.accept(), 2);
    EXPECT_EQ(scr.lastKey(), keys::F10);
    EXPECT_EQ(scr.field(), 2);
    EXPECT_EQ(weight, 0);  // not completed
    EXPECT_EQ(scr.nextField(), 2);
    scr.update();
    EXPECT_EQ(weight, 42);
}

TEST_F(AcceptTest, SelectAllCompletesEveryRemainingFieldWithNoKeyUntilTheLast) {
    Window w(scr, form());
    weight = 99;
    scr.display();
    scr.select(2);
    scr.selectAll();
    EXPECT_TRUE(scr.replaying());
    EXPECT_EQ(completions(4), (std::vector<int>{2000, 4000, 5000, 6000}));
    EXPECT_FALSE(scr.replaying());
    EXPECT_EQ(name, "SMITH     ");
    EXPECT_EQ(weight, 99);
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(AcceptTest, SelectingAFieldStopsTheReplay) {
    Window w(scr, form());
    scr.select(2);
    scr.selectAll();
    EXPECT_EQ(scr.accept(), 2);
    scr.select(2);  // a check refused the value: the cursor stays
    EXPECT_FALSE(scr.replaying());
    keys.keys({'3', keys::ENTER});
    EXPECT_EQ(scr.accept(), 2);
    EXPECT_EQ(scr.lastKey(), keys::ENTER);
    EXPECT_EQ(weight, 3);
}

TEST_F(AcceptTest, APromptTakesAnyKeyEscIncluded) {
    Window w(scr, form());
    scr.select(5);
    keys.keys({'x', keys::ESC, keys::UP});
    EXPECT_EQ(scr.accept(), 5);
    EXPECT_EQ(scr.lastKey(), 'x');
    scr.select(5);
    EXPECT_EQ(scr.accept(), 5);
    EXPECT_EQ(scr.lastKey(), keys::ESC);
    scr.select(5);
    EXPECT_EQ(scr.accept(), 5);
    EXPECT_EQ(scr.lastKey(), keys::UP);
    EXPECT_EQ(at(10, 14, 11), "PRESS A KEY");
}

TEST_F(AcceptTest, MoreThanSixteenAlertedKeysIsAProgrammingError) {
    Window w(scr, form());
    for (int k = 0; k < 16; ++k) scr.alert(keys::F1 + k);
    scr.alert(keys::F1);  // already alerted: no new slot
    EXPECT_THROW(scr.alert(keys::CTRL_ESC), std::logic_error);
    scr.clearAlerts();
    scr.alert(keys::CTRL_ESC);
}

class MenuTest : public AcceptTest {
protected:
    // Items in a grid of two columns, like the report menu.
    WindowDecl menuScreen() {
        WindowDecl d;
        d.attr = 0x71;
        d.items = {paint(12, 10, 1, 1, 0x70)};
        d.fields = {
            hidden(25, 72), hidden(25, 72),
            menu(bind(chosen, 32),
                 {{10, 10, "Alpha"}, {10, 40, "Bravo"}, {11, 10, "Charlie"}, {11, 40, "Delta"}, {12, 10, "Echo"}}, 12,
                 0x0F)};
        return d;
    }
};

TEST_F(MenuTest, ArrowsMoveTheBarOverRowsAndColumnsAndEnterChooses) {
    Window w(scr, menuScreen());
    scr.select(3);
    keys.keys({keys::DOWN, keys::RIGHT})
        .then([&] {
            EXPECT_EQ(keys.attr(11, 40), 0x0F) << keys.dump();
            EXPECT_EQ(keys.attr(11, 51), 0x0F);
            EXPECT_EQ(keys.attr(11, 52), 0x71);
            EXPECT_EQ(keys.attr(11, 10), 0x71);
        })
        .key(keys::ENTER);
    EXPECT_EQ(scr.accept(), 3);
    EXPECT_EQ(scr.choice(), 4);
    EXPECT_EQ(chosen, std::string("Delta").append(27, ' '));
    EXPECT_EQ(attrAt(11, 40), 0x71);  // the bar goes when the menu is left
}

TEST_F(MenuTest, TheBarStartsOnTheItemTheVariableNamesAndKeepsThePaintedColours) {
    chosen = "Echo";
    Window w(scr, menuScreen());
    EXPECT_EQ(attrAt(12, 10), 0x70);
    EXPECT_EQ(at(12, 10, 4), "Echo");
    scr.select(3);
    keys.keys({keys::UP, keys::ENTER});
    scr.accept();
    EXPECT_EQ(scr.choice(), 3);
    EXPECT_EQ(attrAt(12, 10), 0x70);
    keys.keys({'b', keys::ENTER});  // a letter jumps to the item starting with it
    scr.accept();
    EXPECT_EQ(scr.choice(), 2);
    keys.keys({'q', keys::UNSHOWABLE, keys::ENTER});  // no item starts so: the bar stays, with a beep
    scr.accept();
    EXPECT_EQ(scr.choice(), 2);
    EXPECT_EQ(keys.beeps(), 2);
}

TEST_F(MenuTest, EscOnTheMenuGoesToTheFieldBeforeWithoutChoosing) {
    Window w(scr, menuScreen());
    scr.select(3);
    keys.keys({keys::DOWN, keys::ESC});
    EXPECT_EQ(scr.accept(), 2);
    EXPECT_EQ(scr.lastKey(), keys::ESC);
    EXPECT_EQ(scr.choice(), 0);
    EXPECT_EQ(chosen, "");
}

TEST_F(MenuTest, TheReplayTakesTheItemUnderTheBar) {
    Window w(scr, menuScreen());
    scr.alert(keys::F10);
    scr.select(3);
    keys.keys({keys::DOWN, keys::F10});
    EXPECT_EQ(scr.accept(), 3);
    EXPECT_EQ(scr.lastKey(), keys::F10);
    scr.update();
    scr.select(scr.field());
    scr.selectAll();
    EXPECT_EQ(scr.accept(), 3);
    EXPECT_EQ(scr.lastKey(), keys::NONE);
    EXPECT_EQ(scr.choice(), 3);
    EXPECT_EQ(chosen.substr(0, 7), "Charlie");
}

TEST_F(AcceptTest, AListReturnsEveryKeyButEscWithTheBarOnItsRow) {
    WindowDecl d;
    d.row = 5;
    d.col = 11;
    d.height = 18;
    d.width = 61;
    d.attr = 0x17;
    d.fields = {hidden(4, 29), hidden(4, 29), list(8, 3, 10, 57, bind(barRow), 0x70)};
    Window w(scr, d);
    barRow = 3;
    scr.select(3);
    keys.then([&] { EXPECT_EQ(keys.attr(5 + 8 + 2 - 1, 11 + 3 - 1), 0x70) << keys.dump(); })
        .keys({'S', keys::PGDN, keys::ESC});
    EXPECT_EQ(scr.accept(), 3);
    EXPECT_EQ(scr.lastKey(), 'S');
    EXPECT_EQ(scr.choice(), 3);
    EXPECT_EQ(attrAt(14, 13), 0x17);
    EXPECT_EQ(scr.accept(), 3);
    EXPECT_EQ(scr.lastKey(), keys::PGDN);
    EXPECT_EQ(scr.accept(), 2);
    EXPECT_EQ(scr.lastKey(), keys::ESC);
}

TEST_F(AcceptTest, AWindowWithoutAPlaceGoesBelowTheFieldElseAboveElseInTheMiddle) {
    WindowDecl base = form();
    base.row = 1;
    base.col = 1;
    base.height = 25;
    base.width = 80;
    base.fields.push_back(entry(22, 70, pic::text(5), bind(name, 5)));
    Window w(scr, base);
    WindowDecl popup;
    popup.row = 0;
    popup.height = 6;
    popup.width = 20;

    scr.select(2);  // row 2, column 5
    keys.key(keys::ENTER);
    scr.accept();
    scr.select(2);
    keys.then([&] {
            scr.open(popup);
            EXPECT_EQ(scr.windowRow(), 3);
            EXPECT_EQ(scr.windowCol(), 5);
            scr.close();
        })
        .key(keys::ENTER);
    scr.accept();

    scr.select(7);  // row 22, column 70: no room below, none to the right
    keys.then([&] {
            scr.open(popup);
            EXPECT_EQ(scr.windowRow(), 16);
            EXPECT_EQ(scr.windowCol(), 61);
            scr.close();
            popup.height = 23;  // fits neither below nor above
            scr.open(popup);
            EXPECT_EQ(scr.windowRow(), 2);
            EXPECT_EQ(scr.windowCol(), 31);
            scr.close();
        })
        .key(keys::ENTER);
    scr.accept();
}

// From a list, the field being edited is the row under the bar: a window without a place
// (a form over the record under the bar) goes below that row if it fits, else above it.
TEST_F(AcceptTest, AWindowWithoutAPlaceOpenedFromAListGoesBesideTheBarRow) {
    WindowDecl d;
    d.row = 5;
    d.col = 11;
    d.height = 18;
    d.width = 61;
    d.fields = {hidden(4, 29), hidden(4, 29), list(8, 3, 10, 57, bind(barRow), 0x70)};
    Window w(scr, d);
    WindowDecl popup;
    popup.row = 0;
    popup.height = 6;
    popup.width = 32;
    struct Case {
        int bar;  // list row under the bar (screen row 11 + bar)
        int row;  // where the popup opens
    } cases[] = {{1, 13}, {8, 20}, {9, 14}, {10, 15}};
    for (const Case& c : cases) {
        barRow = c.bar;
        scr.select(3);
        keys.then([&] {
                scr.open(popup);
                EXPECT_EQ(scr.windowRow(), c.row) << "bar on list row " << c.bar;
                EXPECT_EQ(scr.windowCol(), 13);
                scr.close();
            })
            .key(keys::ENTER);
        scr.accept();
    }
}

TEST_F(AcceptTest, F1ShowsTheFieldsTopicElseTheWindowsAndEscClosesIt) {
    scr.setHelpFile("zor.hlp");  // the build puts it beside the test programs
    Window w(scr, form());
    scr.select(2);
    keys.key(keys::F1)
        .then([&] { EXPECT_NE(keys.grid().dump().find("NUMBER OF AN ACCOUNT"), std::string::npos) << keys.dump(); })
        .key(keys::ESC)
        .then([&] { EXPECT_EQ(keys.grid(), scr.grid()); })
        .keys({keys::ENTER, keys::F1})
        .then([&] { EXPECT_NE(keys.grid().dump().find("LISTS"), std::string::npos) << keys.dump(); })
        .keys({keys::ESC, keys::ENTER});
    EXPECT_EQ(scr.accept(), 2);
    EXPECT_EQ(scr.lastKey(), keys::ENTER);
    EXPECT_EQ(scr.accept(), 4);
    EXPECT_EQ(scr.depth(), 1);
}

}  // namespace
}  // namespace zor::screen::testing
