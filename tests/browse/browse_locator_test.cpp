// The locator: type-ahead of a name that moves the list and the bar to it.
#include "browse_fixture.hpp"

namespace zor::basefiles::testing {
namespace {

// Lower case finds the upper-case name, while the locator keeps the text as typed. SMALL CARGO
// shares the first two letters, so it takes the third to settle on SMITH TRUCKING.
TEST_F(BrowseTest, TypingPartOfANamePutsTheBarOnIt) {
    accounts(numbered("N", 25));
    accounts({"SMITH TRUCKING", "SMALL CARGO"});
    keys.type("smi").then([&] {
        EXPECT_EQ(locator(), "smi");
        EXPECT_EQ(barName(), "SMITH TRUCKING") << keys.dump();
        EXPECT_EQ(keys.cursor().row, screenRow(4));
        // The locator starts in window column 4, and the cursor stands after the three typed
        // characters.
        EXPECT_EQ(keys.cursor().col, screenCol(4 + 3));
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// Thirty characters are typed and the last five, all Z, are dropped. Backspace then removes the Y,
// which shows that the dropped ones are not remembered.
TEST_F(BrowseTest, CharactersAfterTheTwentyFifthAreIgnored) {
    accounts({"ABCDEFGHIJKLMNOPQRSTUVWXY TAIL"});
    keys.type("ABCDEFGHIJKLMNOPQRSTUVWXYZZZZZ").then([&] {
        EXPECT_EQ(locator(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
        EXPECT_EQ(keys.cursor().col, screenCol(4 + 25));
    });
    keys.key(keys::BACKSPACE).then([&] { EXPECT_EQ(locator(), "ABCDEFGHIJKLMNOPQRSTUVWX"); });
    keys.key(keys::CTRL_ESC);
    run();
}

// With nothing to erase there must be no new search either: the bar stays on N03 and the page
// still starts at N01.
TEST_F(BrowseTest, BackspaceOnAnEmptyLocatorChangesNothing) {
    accounts(numbered("N", 25));
    keys.keys({keys::DOWN, keys::DOWN}).then([&] { EXPECT_EQ(barName(), "N03"); });
    keys.key(keys::BACKSPACE).then([&] {
        EXPECT_EQ(locator(), "");
        EXPECT_EQ(barName(), "N03");
        EXPECT_EQ(nameAt(1), "N01");
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// BETA is the first name from B on, so the shorter text moves the bar back up from BRAVO.
TEST_F(BrowseTest, BackspaceSearchesAgainForTheShorterText) {
    accounts({"ALPHA", "BETA", "BRAVO", "CHARLIE"});
    keys.type("BR").then([&] { EXPECT_EQ(barName(), "BRAVO"); });
    keys.key(keys::BACKSPACE).then([&] {
        EXPECT_EQ(locator(), "B");
        EXPECT_EQ(barName(), "BETA");
    });
    keys.key(keys::CTRL_ESC);
    run();
}

TEST_F(BrowseTest, ANavigationKeyClearsTheLocator) {
    accounts(numbered("N", 25));
    keys.type("N1").then([&] { EXPECT_EQ(barName(), "N10"); });
    keys.key(keys::DOWN).then([&] {
        EXPECT_EQ(locator(), "");
        EXPECT_EQ(barName(), "N11");
        EXPECT_EQ(keys.cursor().col, screenCol(4));
    });
    // The next character starts a new text.
    keys.type("N2").then([&] {
        // The locator check matters here: a leftover N1 would make the text N1N2, which sorts
        // between N19 and N20 and would put the bar on N20 just the same.
        EXPECT_EQ(locator(), "N2");
        EXPECT_EQ(barName(), "N20");
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// ZZ sorts after all 25 names, so the last ten, N16 to N25, are shown with the bar on row 10.
TEST_F(BrowseTest, ALocatorBeyondTheLastNameShowsTheLastPageWithTheBarOnTheLastRecord) {
    accounts(numbered("N", 25));
    keys.type("ZZ").then([&] {
        EXPECT_EQ(nameAt(1), "N16") << keys.dump();
        EXPECT_EQ(barName(), "N25");
        EXPECT_EQ(bar(), 10);
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// Only three records are left from N23 on, so the page is filled backwards to N16 and the bar
// stands on row 8.
TEST_F(BrowseTest, ANameNearTheEndShowsAFullLastPage) {
    accounts(numbered("N", 25));
    keys.type("N23").then([&] {
        EXPECT_EQ(nameAt(1), "N16") << keys.dump();
        EXPECT_EQ(barName(), "N23");
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// The text sorts after the only name, yet the list must neither go blank nor lose its bar.
TEST_F(BrowseTest, ALocatorOnAOneRecordFileStaysOnIt) {
    accounts({"ONLY ONE"});
    keys.type("Z").then([&] {
        EXPECT_EQ(names(), std::vector<std::string>{"ONLY ONE"});
        EXPECT_EQ(bar(), 1);
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// Both keys are waiting before the browse reads the first. The Backspace must not swallow the
// PgDn, so the second page, starting at N11, is shown.
TEST_F(BrowseTest, ANavigationKeyTypedAheadOfABackspaceIsNotLost) {
    accounts(numbered("N", 25));
    keys.keys({keys::PGDN, keys::BACKSPACE}).then([&] { EXPECT_EQ(nameAt(1), "N11") << keys.dump(); });
    keys.key(keys::CTRL_ESC);
    run();
}

}  // namespace
}  // namespace zor::basefiles::testing
