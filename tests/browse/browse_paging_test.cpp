// The list in name order, the bar keys and the page routines behind them.
#include "browse_fixture.hpp"
#include "support/damage.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// Plays scripted keys into the accounts browse and reads back from the screen which records the
// list shows and which row the bar is on. A test fills the accounts file, queues keys and checks,
// and calls run() last, since the queued checks run inside it, between the keys. The checks
// capture locals by reference, so these have to live until run() returns. Tables of cases feed one
// test body each for bar movement, deleted records and damaged records.
TEST_F(BrowseTest, ListsInNameOrderWithCaseOnlyDifferencesTogetherAndLeavesOutBlankNames) {
    accounts({"banana boat", "Apple Farm", "", "APPLE FARM", "cherry", "apple farm"});
    keys.then([&] {
        const auto shown = names();
        // Six names go in and the blank one stays out, which leaves five. The assert also guards
        // the indexing below, as it leaves the check early when rows are missing.
        ASSERT_EQ(shown.size(), 5u) << keys.dump();
        // The three spellings differ in case alone, so their order among themselves is left open
        // and the comparison is made in upper case.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(upper(shown[static_cast<std::size_t>(k)]), "APPLE FARM");
        EXPECT_EQ(shown[3], "banana boat");
        EXPECT_EQ(shown[4], "cherry");
        EXPECT_EQ(bar(), 1);
    });
    keys.key(keys::CTRL_ESC);
    run();
}

TEST_F(BrowseTest, RowShowsNumberNameCityAndStateAtTheirColumns) {
    zor::testing::addAccount(st, 42, "ACME FREIGHT", "DES MOINES", "IA");
    keys.then([&] {
        const int row = decl.listRow;
        // Five columns, right-aligned: three blanks and 42. The fields start at 4, 10, 36 and 57,
        // which leaves one column between neighbours.
        EXPECT_EQ(textAt(row, 4, 5), "   42");
        EXPECT_EQ(textAt(row, 10, 25), "ACME FREIGHT             ");
        EXPECT_EQ(textAt(row, 36, 20), "DES MOINES          ");
        EXPECT_EQ(textAt(row, 57, 2), "IA");
    });
    keys.key(keys::CTRL_ESC);
    run();
}

struct KeyCase {
    const char* what;
    std::vector<int> keys;
    std::string firstRow;  // name in list row 1 afterwards
    std::string barName;
    // Row on the page, from 1. In the cases the bar's record is firstRow plus bar - 1: N16 with
    // the bar on 10 gives N25.
    int bar;
};

class BarKeys : public BrowseTest, public ::testing::WithParamInterface<KeyCase> {};

// 25 accounts N01..N25 on pages of 10.
TEST_P(BarKeys, MoveTheBarAndThePage) {
    const KeyCase& c = GetParam();
    accounts(numbered("N", 25));
    for (int k : c.keys) keys.key(k);
    keys.then([&] {
        EXPECT_EQ(nameAt(1), c.firstRow) << keys.dump();
        EXPECT_EQ(barName(), c.barName) << keys.dump();
        EXPECT_EQ(bar(), c.bar);
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// Ten Downs: nine take the bar to row 10, the tenth scrolls to N02..N11. Three PgDns go to N11,
// then N16, then stay, as a page from N21 would hold five records. PgUp from N16 goes back ten to
// N06.
INSTANTIATE_TEST_SUITE_P(
    Keys, BarKeys,
    ::testing::Values(
        KeyCase{"down within the page", {keys::DOWN, keys::DOWN}, "N01", "N03", 3},
        KeyCase{"down on the bottom row scrolls one", std::vector<int>(10, keys::DOWN), "N02", "N11", 10},
        KeyCase{"up on the first record does nothing", {keys::UP}, "N01", "N01", 1},
        KeyCase{"up on the top row scrolls back", {keys::PGDN, keys::UP}, "N10", "N10", 1},
        KeyCase{"page down", {keys::PGDN}, "N11", "N11", 1},
        KeyCase{"page down near the end keeps a full page", {keys::PGDN, keys::PGDN, keys::PGDN}, "N16", "N16", 1},
        KeyCase{"page up", {keys::PGDN, keys::PGDN, keys::PGUP}, "N06", "N06", 1},
        KeyCase{"page up on the first page", {keys::PGUP}, "N01", "N01", 1},
        KeyCase{"ctrl-pgdn: last page, bar on its last row", {keys::CTRL_PGDN}, "N16", "N25", 10},
        KeyCase{"down on the last record does nothing", {keys::CTRL_PGDN, keys::DOWN}, "N16", "N25", 10},
        KeyCase{"ctrl-pgup: first page, bar on row 1", {keys::CTRL_PGDN, keys::CTRL_PGUP}, "N01", "N01", 1}),
    [](const auto& param) {
        std::string n = param.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Another station deletes the record of the row the list moves on from: the records
// around it are still all shown.
struct GoneRowCase {
    const char* what;
    std::vector<int> before;  // keys before the other station deletes
    int gone;                 // position of the record it deletes (N01 is 1)
    int key;
    std::string row1, row10;  // names in list rows 1 and 10 afterwards
};

class GoneRow : public BrowseTest, public ::testing::WithParamInterface<GoneRowCase> {};

TEST_P(GoneRow, TheNextRecordIsNotSkipped) {
    const GoneRowCase& c = GetParam();
    accounts(numbered("N", 25));
    HeadlessStation other(dir);
    for (int k : c.before) keys.key(k);
    keys.then([&] {
        // The delete applies to the record just read, so getAt() has to come first. The browse
        // still has the old page on screen at this point.
        other.st.accounts.getAt(c.gone);
        other.st.accounts.del();
        ASSERT_EQ(other.st.accounts.error(), files::OK);
    });
    keys.key(c.key).then([&] {
        EXPECT_EQ(nameAt(1), c.row1) << keys.dump();
        EXPECT_EQ(nameAt(10), c.row10) << keys.dump();
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// In the "down" case the bar stands on N10 when it is deleted. N02 to N11 fill ten rows, so the
// deleted N10 stays on screen as row 9 while N11 comes in below it.
INSTANTIATE_TEST_SUITE_P(Paging, GoneRow,
                         ::testing::Values(GoneRowCase{"down", std::vector<int>(9, keys::DOWN), 10, keys::DOWN, "N02",
                                                       "N11"},
                                           GoneRowCase{"page_down", {}, 10, keys::PGDN, "N11", "N20"},
                                           GoneRowCase{"up", {keys::PGDN}, 11, keys::UP, "N10", "N19"},
                                           GoneRowCase{"page_up", {keys::PGDN}, 11, keys::PGUP, "N01", "N10"}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(BrowseTest, CtrlPgDnOnAShortListPutsTheBarOnTheLastRowWithARecord) {
    accounts({"ALPHA", "BRAVO", "CHARLIE"});
    keys.key(keys::CTRL_PGDN).then([&] {
        EXPECT_EQ(bar(), 3);
        EXPECT_EQ(barName(), "CHARLIE");
    });
    keys.key(keys::DOWN).then([&] { EXPECT_EQ(bar(), 3); });
    keys.key(keys::CTRL_PGUP).then([&] { EXPECT_EQ(bar(), 1); });
    keys.key(keys::CTRL_ESC);
    run();
}

TEST_F(BrowseTest, EscOnTheBarLeavesAndTheRequestCodeComesBackAsItWas) {
    accounts({"ALPHA"});
    st.REQUEST = Request::Done;
    keys.key(keys::ESC);
    run();
    // REQUEST also carries the browse's own request to the form it calls, so the caller's value
    // has to be put back.
    EXPECT_EQ(st.REQUEST, Request::Done);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(station.scr.depth(), 0);
}

// A damaged record shows as a row of its own where its key puts it; the list pages past it
// in both directions, and Enter or Del on it says what to do instead of stopping.
struct DamagedRowCase {
    const char* what;
    std::vector<int> keys;
    int damagedRow;    // list row that shows the damaged record afterwards (0: none)
    std::string row1;  // name in list row 1 afterwards
};

class DamagedRow : public BrowseTest, public ::testing::WithParamInterface<DamagedRowCase> {};

TEST_P(DamagedRow, ShowsAsARowAndTheListGoesOn) {
    const DamagedRowCase& c = GetParam();
    accounts(numbered("N", 25));
    zor::testing::damageRecord(dir.path() / "ACCOUNTS.DAT", 12);  // N12
    for (int k : c.keys) keys.key(k);
    keys.then([&] {
        for (int k = 1; k <= decl.pageSize; ++k) {
            const std::string row = trimmed(textAt(decl.listRow + k - 1, decl.columns[0].col, 40));
            if (k == c.damagedRow) EXPECT_EQ(row, Browse::DAMAGED_ROW) << keys.dump();
            else EXPECT_EQ(row.find("DAMAGED"), std::string::npos) << "row " << k << "\n" << keys.dump();
        }
        EXPECT_EQ(nameAt(1), c.row1) << keys.dump();
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// Thirteen Downs: nine reach row 10 and four scroll, so the page starts at N05 and N12 is row 8
// (12 - 5 + 1). Ctrl-PgDn and PgUp give N06 to N15, where two Ups move the bar but not the page,
// and N12 is row 7.
INSTANTIATE_TEST_SUITE_P(
    Paging, DamagedRow,
    ::testing::Values(DamagedRowCase{"first_page", {}, 0, "N01"},
                      DamagedRowCase{"page_down_onto_it", {keys::PGDN}, 2, "N11"},
                      DamagedRowCase{"down_past_it", std::vector<int>(13, keys::DOWN), 8, "N05"},
                      DamagedRowCase{"last_page", {keys::CTRL_PGDN}, 0, "N16"},
                      DamagedRowCase{"up_past_it", {keys::CTRL_PGDN, keys::PGUP, keys::UP, keys::UP}, 7, "N06"},
                      DamagedRowCase{"enter_on_it", {keys::PGDN, keys::DOWN, keys::ENTER}, 2, "N11"},
                      DamagedRowCase{"del_on_it", {keys::PGDN, keys::DOWN, keys::DEL}, 2, "N11"}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(BrowseTest, EnterOnADamagedRowSaysToRunRepair) {
    accounts({"ALPHA", "BRAVO", "CHARLIE"});
    zor::testing::damageRecord(dir.path() / "ACCOUNTS.DAT", 2);
    keys.key(keys::DOWN).key(keys::ENTER).then([&] {
        const std::string bottom = textAt(decl.window.height, 1, decl.window.width);
        // The message may stand anywhere in the window's bottom line. The list stays up with it,
        // as CHARLIE on row 3 shows.
        EXPECT_NE(bottom.find(Browse::DAMAGED_ROW), std::string::npos) << keys.dump();
        EXPECT_EQ(nameAt(3), "CHARLIE");
    });
    keys.key(keys::CTRL_ESC);
    run();
}

}  // namespace
}  // namespace zor::basefiles::testing
