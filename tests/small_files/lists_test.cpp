// The lists of the three browses: name order with letter case ignored, equal texts side by
// side, their page sizes when paging and scrolling, and the locator's length.
#include "small_files_fixture.hpp"

namespace zor::basefiles::testing {
namespace {

struct Paged {
    const char* name;
    const BrowseDecl& (*decl)();
    int pageSize;
    SmallFiles::Adder add;
};

class Paging : public SmallFiles, public ::testing::WithParamInterface<Paged> {};

// from counts from 0, and from + count must not pass the end of v, since nothing here checks it.
std::vector<std::string> slice(const std::vector<std::string>& v, int from, int count) {
    return {v.begin() + from, v.begin() + from + count};
}

TEST_P(Paging, ListsInNameOrderAndPagesByItsPageSize) {
    const Paged& m = GetParam();
    const BrowseDecl& d = m.decl();
    const int n = m.pageSize;
    // The key counts and slices below are all worked out from n, so a page size that differs from
    // the table stops the test here.
    ASSERT_EQ(d.pageSize, n);
    std::vector<std::string> sorted;
    // There are three records more than fit on a page: a page size of 7 gives ten texts, TA to TJ.
    // One letter per text limits this to 26 records.
    for (int i = 1; i <= n + 3; ++i) sorted.push_back("T" + std::string(1, static_cast<char>('A' + i - 1)));
    // Records go in backwards, so a list in the order of adding would fail.
    for (int i = n + 3; i >= 1; --i) m.add(*this, i, sorted[static_cast<std::size_t>(i - 1)]);

    keys.then([&] {
        EXPECT_EQ(listed(d), slice(sorted, 0, n)) << picture();
        EXPECT_EQ(bar(d), 1);
    });
    // n - 1 Downs take the bar from row 1 to row n without scrolling. The next Down moves the list
    // up by one record and leaves the bar on row n.
    for (int i = 1; i < n; ++i) keys.key(keys::DOWN);
    keys.then([&] { EXPECT_EQ(bar(d), n); }).key(keys::DOWN).then([&] {
        EXPECT_EQ(listed(d), slice(sorted, 1, n)) << "scrolled by one row" << picture();
        EXPECT_EQ(bar(d), n);
    });
    // Ctrl-PgUp goes back to the top, so each paging step starts from a known place. PgDn then
    // stops at the last full page: with n = 7 it shows TD to TJ, not just the three records left
    // over.
    keys.key(keys::CTRL_PGUP).key(keys::PGDN).then([&] {
        EXPECT_EQ(listed(d), slice(sorted, 3, n)) << "the last page" << picture();
    });
    keys.key(keys::CTRL_PGUP).key(keys::CTRL_PGDN).then([&] {
        EXPECT_EQ(listed(d), slice(sorted, 3, n));
        EXPECT_EQ(bar(d), n);
    });
    // From the last page just three records lie above, so PgUp stops at the first record instead
    // of moving a whole page.
    keys.key(keys::PGUP).then([&] { EXPECT_EQ(listed(d), slice(sorted, 0, n)); });
    keys.key(keys::CTRL_ESC);
    runBrowse(st, d);
    EXPECT_EQ(keys.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Members, Paging,
                         ::testing::Values(Paged{"SHOWLABEL", SHOWLABEL_BROWSE, 7, &SmallFiles::addLabel},
                                           Paged{"SHOTRLR", SHOTRLR_BROWSE, 6, &SmallFiles::addTrailerType},
                                           Paged{"SHOPAYCODE", SHOPAYCODE_BROWSE, 5, &SmallFiles::addPayTo}),
                         [](const auto& param) { return std::string(param.param.name); });

// "steel" and "STEEL" compare as equal and stay in the order they were added. A plain byte
// comparison would put "STEEL" first.
TEST_F(SmallFiles, TextsThatDifferInLetterCaseSortTogetherAndEqualOnesShowTwice) {
    for (const char* t : {"steel", "PAPER", "Apples", "STEEL", "PAPER"}) label(t);
    keys.then([&] {
            EXPECT_EQ(listed(SHOWLABEL_BROWSE()),
                      (std::vector<std::string>{"Apples", "PAPER", "PAPER", "steel", "STEEL"}))
                << picture();
        })
        .key(keys::CTRL_ESC);
    SHOWLABEL(st);
}

TEST_F(SmallFiles, PayToRowsShowCodeCompanyAndAddress) {
    payTo(7, "ZENITH FACTORING", "9 OAK AVE");
    payTo(30000, "AMES CREDIT UNION", "1 ELM ST");
    keys.then([&] {
            const BrowseDecl& d = SHOPAYCODE_BROWSE();
            // Rows follow the company name, so 30000 comes before 7. Codes are right-aligned in
            // five places, and listed() trims blanks at the end only, so the leading ones remain
            // in the expected text.
            EXPECT_EQ(listed(d, 0), (std::vector<std::string>{"30000", "    7"})) << picture();
            EXPECT_EQ(listed(d, 1), (std::vector<std::string>{"AMES CREDIT UNION", "ZENITH FACTORING"}));
            EXPECT_EQ(listed(d, 2), (std::vector<std::string>{"1 ELM ST", "9 OAK AVE"}));
        })
        .key(keys::CTRL_ESC);
    SHOPAYCODE(st);
}

// Characters beyond the locator's length are ignored: the list goes to the text as kept.
struct Locate {
    const char* name;
    const BrowseDecl& (*decl)();
    SmallFiles::Adder add;
    std::vector<std::string> texts;
    // typed is one character longer than the locator, and kept is the part that fits: "REEFER53X"
    // leaves "REEFER53" in a locator of 8.
    std::string typed, kept, barOn;
};

class Locator : public SmallFiles, public ::testing::WithParamInterface<Locate> {};

TEST_P(Locator, KeepsNoMoreCharactersThanItsLength) {
    const Locate& m = GetParam();
    const BrowseDecl& d = m.decl();
    // The number is used by the pay-to file alone, where it gives each record its own code.
    for (std::size_t i = 0; i < m.texts.size(); ++i) m.add(*this, static_cast<int>(i) + 1, m.texts[i]);
    keys.type(m.typed).then([&] {
        // One cell more than the locator is read. Finding the closing bracket there shows that the
        // extra character did not spill over the edge.
        EXPECT_EQ(at(4, d.locator->col, d.locator->length + 1), m.kept + "]") << picture();
        // With the locator full, the cursor stands one cell past its last character, on the
        // bracket.
        EXPECT_EQ(keys.cursor().col, scr.windowCol() + d.locator->col + d.locator->length - 1);
        // Row 0 would mean no bar and give an index below zero, so the test must stop before the
        // next line uses it.
        ASSERT_GT(bar(d), 0);
        EXPECT_EQ(listed(d).at(static_cast<std::size_t>(bar(d) - 1)), m.barOn);
    });
    keys.key(keys::CTRL_ESC);
    runBrowse(st, d);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Members, Locator,
    ::testing::Values(
        Locate{"SHOTRLR", SHOTRLR_BROWSE, &SmallFiles::addTrailerType, {"VAN48", "REEFER53", "REEFER48", "FLATBED"}, "REEFER53X", "REEFER53",
               "REEFER53"},
        Locate{"SHOWLABEL", SHOWLABEL_BROWSE, &SmallFiles::addLabel, {"ZINC", "MACHINE PARTS AND TOOLING"}, "MACHINE PARTS AND TOOLINGS",
               "MACHINE PARTS AND TOOLING", "MACHINE PARTS AND TOOLING"},
        Locate{"SHOPAYCODE", SHOPAYCODE_BROWSE, &SmallFiles::addPayTo, {"ZENITH", "AMES FARMERS COOPERATIVE BANKS"},
               "AMES FARMERS COOPERATIVE BANKSX", "AMES FARMERS COOPERATIVE BANKS", "AMES FARMERS COOPERATIVE BANKS"}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

}  // namespace
}  // namespace zor::basefiles::testing
