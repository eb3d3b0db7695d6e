// The locator on a large file reads the shown page, not the file; the bar keys read each row
// they bring onto the page about once.
#include "browse_fixture.hpp"

namespace zor::basefiles::testing {
namespace {

TEST_F(BrowseTest, TheLocatorAmongThirtyThousandAccountsReadsOnlyThePageItShows) {
    constexpr int COUNT = 30000;
    zor::testing::addRecords(st.accounts, COUNT, [&](int i) {
        st.ACC.ACCTCODE = static_cast<std::int16_t>(i + 1);
        char name[32];
        std::snprintf(name, sizeof name, "CUSTOMER %05d", i + 1);
        st.ACC.COMPANY = name;
    });
    std::int64_t reads = 0, rows = 0;
    keys.then([&] {
        reads = st.accounts.recordsRead();
        rows = st.accounts.rowsFetched();
    });
    // Typed at once: one search for the whole name.
    keys.type("customer 2987").then([&] {
        EXPECT_EQ(barName(), "CUSTOMER 29870") << keys.dump();
        EXPECT_LE(st.accounts.recordsRead() - reads, decl.pageSize + 1);
        EXPECT_LE(st.accounts.rowsFetched() - rows, 64) << "read-ahead stays near the page";
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// Pressed again and again, a key that moves the page reads from the file the rows it shows and
// little more: the row at the page's edge, read again before the page moves, is not a new seek.
struct WalkCase {
    const char* what;
    int start, key;  // the key pressed first, then the key pressed PRESSES times
    bool toTheEdge;  // the key moves the bar to the page's edge first
    int rowsPerPress;
};

class PageWalk : public BrowseTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PageWalk, ReadsTheRowsItShows) {
    constexpr int PRESSES = 20;
    const WalkCase& c = GetParam();
    accounts(numbered("N", 300));
    std::int64_t rows = 0;
    keys.key(c.start);
    if (c.toTheEdge)  // so that every press moves the page
        for (int i = 1; i < decl.pageSize; ++i) keys.key(c.key);
    keys.then([&] { rows = st.accounts.rowsFetched(); });
    for (int i = 0; i < PRESSES; ++i) keys.key(c.key);
    keys.then([&] {
        EXPECT_LE(st.accounts.rowsFetched() - rows, PRESSES * c.rowsPerPress + 2 * decl.pageSize) << keys.dump();
    });
    keys.key(keys::CTRL_ESC);
    run();
}

INSTANTIATE_TEST_SUITE_P(Keys, PageWalk,
                         ::testing::Values(WalkCase{"down", keys::CTRL_PGUP, keys::DOWN, true, 1},
                                           WalkCase{"up", keys::CTRL_PGDN, keys::UP, true, 1},
                                           WalkCase{"page_down", keys::CTRL_PGUP, keys::PGDN, false, 10},
                                           WalkCase{"page_up", keys::CTRL_PGDN, keys::PGUP, false, 10}),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace zor::basefiles::testing
