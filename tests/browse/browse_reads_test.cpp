// The locator on a large file reads the shown page, not the file.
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

}  // namespace
}  // namespace zor::basefiles::testing
