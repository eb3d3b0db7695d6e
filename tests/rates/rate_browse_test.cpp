// The rate browse: one shipper's rates at a time, new rate codes from 10010, the empty list
// going straight into an add, and the shipper entry with its lookup.
#include "rates_fixture.hpp"

#include <vector>

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// Row of the first list line, counted in the browse window; with PAGE lines the list covers rows 9
// to 17.
constexpr int LIST_ROW = 9;
constexpr int PAGE = 9;

// Tests queue their keys and checks first and then call run(), which plays them. A check given to
// keys.then therefore sees the screen as the keys queued before it left it, and may capture the
// test's locals by reference because run() is called in the same scope.
class RateBrowse : public RatesTest {
protected:
    // Each test has its own declaration, so a test can replace its form without touching the
    // others.
    BrowseDecl decl = SHOWRATE_BROWSE();
    std::vector<Request> formRequests;

    void run() { runBrowse(st, decl); }
    // A form that saves what the browse hands it, as UPDRATE does, without its keys.
    void savingForm() {
        // The request is recorded before Done overwrites it. A failed ASSERT_EQ leaves only this
        // lambda, so REQUEST then keeps its old value.
        decl.form = [this](station::Station& s) {
            formRequests.push_back(s.REQUEST);
            s.rates.put();
            ASSERT_EQ(s.rates.error(), files::OK) << s.rates.errorText();
            s.REQUEST = Request::Done;
        };
    }
    void leavingForm() {
        decl.form = [this](station::Station& s) { formRequests.push_back(s.REQUEST); };
    }
    // Only queues the keys; Enter completes the shipper entry, and nothing happens until run().
    void shipper(int code) { keys.type(std::to_string(code)).key(keys::ENTER); }

    // Reads one column over the list lines and leaves out blank ones, so the size of the result is
    // the number of filled lines. A blank line between two filled ones would not show up here.
    std::vector<std::string> column(int col, int width) const {
        std::vector<std::string> out;
        for (int k = 0; k < PAGE; ++k)
            if (std::string c = browse(LIST_ROW + k, col, width); c.find_first_not_of(' ') != std::string::npos)
                out.push_back(c);
        return out;
    }
    std::vector<std::string> shippers() const { return column(4, 5); }
    // Codes are read six wide and right-aligned, so expected values have to be padded with
    // code6().
    std::vector<std::string> codes() const { return column(11, 6); }
};

// Pads a code on the left to the column width: 10010 becomes " 10010". The code may have at most
// six digits, since the subtraction is unsigned and would wrap around.
std::string code6(int code) {
    std::string s = std::to_string(code);
    return std::string(6 - s.size(), ' ') + s;
}

TEST_F(RateBrowse, RowsShowTheRateUnderItsHeadings) {
    account(3, "ACME");
    addRate({.code = 10044, .ship = 3, .cons = 12, .city = "OMAHA", .state = "NE", .commodity = "STEEL COILS"});
    shipper(3);
    keys.then([&] {
        EXPECT_EQ(browse(2, 32, 16), "RATE FILE UPDATE") << picture();
        EXPECT_EQ(browse(4, 4, 18), "[    3]  SHIP ACCT");
        EXPECT_EQ(browse(4, 59, 6), "MEMORY");
        EXPECT_NE(browse(4, 67, 7).find_first_not_of(' '), std::string::npos) << "the free memory shows";
        EXPECT_EQ(browse(7, 5, 54), "ACCT   RCODE   ACCT  DESTINATION             COMMODITY");
        EXPECT_EQ(browse(LIST_ROW, 4, 71), "    3   10044     12  OMAHA                NE STEEL COILS              ");
        EXPECT_EQ(attrAt(BROWSE_WINDOW, 6, 5), 0x1F);
    });
    keys.key(keys::CTRL_ESC);
    run();
}

TEST_F(RateBrowse, TheFirstRateEverGets10010AndTheNext10011) {
    account(1, "ACME", "DES MOINES", "IA");
    shipper(1);           // no rates: the bar goes straight into an add
    keys.key(keys::F10);  // the real form, saved at once
    keys.then([&] { EXPECT_EQ(codes(), (std::vector<std::string>{code6(10010)})) << picture(); });
    keys.key(keys::INS).key(keys::F10);
    keys.then([&] { EXPECT_EQ(codes(), (std::vector<std::string>{code6(10010), code6(10011)})) << picture(); });
    keys.key(keys::CTRL_ESC);
    runBrowse(st, SHOWRATE_BROWSE());

    // Reading each rate back by its code shows that the saved records, and not just the lines on
    // the screen, carry the codes and the shipper.
    ASSERT_EQ(st.rates.records(), 2);
    for (std::int32_t code : {10010, 10011}) {
        st.RAT.RCODE = code;
        st.rates.get(data::RAT_CODEKEY);
        ASSERT_EQ(st.rates.error(), files::OK) << code;
        EXPECT_EQ(st.RAT.SHIPACCT.value(), 1) << "the rate is the shipper's";
    }
}

// The highest code, 20500, belongs to shipper 2 while the add is made for shipper 1, so 20501
// shows that the numbering runs over the whole file and not per shipper. No Ins is queued: shipper
// 1's empty list starts the add, which accounts for the single request expected.
TEST_F(RateBrowse, NewCodesFollowTheHighestInTheFile) {
    account(1, "ACME");
    account(2, "OMAHA STEEL");
    addRate({.code = 20500, .ship = 2});
    savingForm();
    shipper(1);
    keys.key(keys::CTRL_ESC);
    run();
    st.RAT.RCODE = 20501;
    st.rates.get(data::RAT_CODEKEY);
    EXPECT_EQ(st.rates.error(), files::OK);
    EXPECT_EQ(formRequests, (std::vector<Request>{Request::AddIntoPlaceholder}));
}

TEST_F(RateBrowse, AbandonedAddOnAShipperWithoutRatesReturnsToTheShipperEntry) {
    account(1, "ACME");
    account(2, "OMAHA STEEL");
    addRate({.code = 10010, .ship = 2, .city = "OMAHA"});
    shipper(1);
    keys.then([&] {
        EXPECT_EQ(form(2, 16, 14), "RATE FILE FORM") << picture();
        EXPECT_EQ(form(4, 16, 6), " 10011");
        EXPECT_EQ(form(5, 16, 5), "    1") << "the new rate is the shipper's";
    });
    // Here the key closes only the form; the browse goes on and takes the keys that follow.
    keys.key(keys::CTRL_ESC);  // abandons the add
    keys.then([&] {
        EXPECT_EQ(currentField(), 2) << "back on the shipper entry" << picture();
        EXPECT_EQ(st.rates.records(), 1) << "the placeholder is gone";
        EXPECT_TRUE(codes().empty());
    });
    shipper(2);
    keys.then([&] { EXPECT_EQ(codes(), (std::vector<std::string>{code6(10010)})) << picture(); });
    keys.key(keys::ESC).key(keys::ESC);  // bar -> shipper entry -> leaves
    run();
    // No key left over means that the first Esc did not already leave the browse.
    EXPECT_EQ(keys.pending(), 0u);
}

// Esc in the shipper entry leaves the browse whatever the entry holds; the account lookup
// is for a shipper completed forward.
TEST_F(RateBrowse, EscInTheShipperEntryLeavesTheBrowse) {
    struct Case {
        const char* name;
        bool accountsOnFile;
        std::string typed;
    } cases[] = {
        {"no account on file", false, ""},
        {"a shipper not on file", true, "99"},
        {"the shipper untouched", true, ""},
        {"a shipper on file", true, "1"},
    };
    // The cases share one station, so the case without accounts has to come first; the account is
    // added once, by the first case that needs it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.accountsOnFile && st.accounts.records() == 0) account(1, "ACME");
        // The browse opens on the shipper in the buffer, so one left by an earlier case would
        // change what the entry holds.
        st.RAT.SHIPACCT = 0;
        keys.type(c.typed).key(keys::ESC);
        EXPECT_NO_THROW(run());
        EXPECT_EQ(keys.pending(), 0u);
        // Every screen of the history is searched, because a lookup that opened and closed again
        // would not be on the last one.
        for (const screen::Grid& shown : keys.history())
            for (int row = 1; row <= screen::ROWS; ++row)
                ASSERT_EQ(shown.row(row).find("ACCOUNTS LOOKUP"), std::string::npos) << "the lookup opened";
    }
}

// Three shippers with their rates interleaved in the file: shipper 2 has 12, the others 3.
class RateScope : public RateBrowse {
protected:
    // The first three rounds give codes to shippers 1, 2 and 3 in turn: 10010, 10011, 10012, then
    // 10013 and so on up to 10018. The other nine rounds add 10019 to 10027 for shipper 2 alone.
    void SetUp() override {
        account(1, "ACME");
        account(2, "BAKER");
        account(3, "CARTER");
        int code = 10010;
        for (int i = 0; i < 12; ++i) {
            if (i < 3) addRate({.code = code++, .ship = 1});
            addRate({.code = code++, .ship = 2});
            if (i < 3) addRate({.code = code++, .ship = 3});
        }
    }
    // The codes of shipper 2, in record order.
    static std::vector<std::string> shipper2(int from, int count) {
        // Written out by hand from the order in SetUp(), so the two have to change together. The
        // range from `from` to `from + count` must stay within these twelve codes.
        static const int all[] = {10011, 10014, 10017, 10019, 10020, 10021, 10022, 10023, 10024, 10025, 10026, 10027};
        std::vector<std::string> out;
        for (int i = from; i < from + count; ++i) out.push_back(code6(all[i]));
        return out;
    }
};

// `from` counts from 0: the last full page of twelve rates starts at 12 - 9 = 3, which is code
// 10019.
struct ScopeCase {
    const char* what;
    std::vector<int> keys;
    int from, count;  // of shipper 2's codes on the page
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
inline void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.what; }

class RateScopeKeys : public RateScope, public ::testing::WithParamInterface<ScopeCase> {};

// The shipper column is checked as well as the codes, so a line of another shipper is reported as
// such.
TEST_P(RateScopeKeys, TheListHoldsOnlyTheShippersRates) {
    const ScopeCase& c = GetParam();
    shipper(2);
    for (int k : c.keys) keys.key(k);
    keys.then([&] {
        for (const std::string& s : shippers()) EXPECT_EQ(s, "    2") << picture();
        EXPECT_EQ(codes(), shipper2(c.from, c.count)) << picture();
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// Moves past either end stop at a full page: one page down from the first page shows entries 3 to
// 11, not a page of three. Fourteen downs are more than the eleven that lead from the first rate
// to the twelfth. That vector needs parentheses, as braces would make a list of two keys.
INSTANTIATE_TEST_SUITE_P(
    Paging, RateScopeKeys,
    ::testing::Values(ScopeCase{"first page", {}, 0, 9}, ScopeCase{"page down to the last rates", {keys::PGDN}, 3, 9},
                      ScopeCase{"page down past the last", {keys::PGDN, keys::PGDN, keys::PGDN}, 3, 9},
                      ScopeCase{"ctrl pgdn", {keys::CTRL_PGDN}, 3, 9},
                      ScopeCase{"down past the last", std::vector<int>(14, keys::DOWN), 3, 9},
                      ScopeCase{"page up past the first", {keys::PGUP, keys::PGUP}, 0, 9},
                      ScopeCase{"up past the first", {keys::CTRL_PGDN, keys::CTRL_PGUP, keys::UP, keys::UP}, 0, 9},
                      ScopeCase{"letters do nothing", {'B', 'A', keys::BACKSPACE}, 0, 9}),
    [](const auto& p) { return testName(p.param.what); });

// Shipper 3's rates lie between those of the others, so paging or moving beyond them must not
// bring in a neighbour such as 10014 or 10019.
TEST_F(RateScope, AShipperWithFewRatesShowsOnlyThose) {
    shipper(3);
    keys.then([&] {
        EXPECT_EQ(codes(), (std::vector<std::string>{code6(10012), code6(10015), code6(10018)})) << picture();
    });
    keys.key(keys::PGDN).key(keys::CTRL_PGDN).key(keys::DOWN).key(keys::DOWN).key(keys::DOWN);
    keys.then([&] {
        EXPECT_EQ(codes(), (std::vector<std::string>{code6(10012), code6(10015), code6(10018)})) << picture();
    });
    keys.key(keys::CTRL_ESC);
    run();
}

TEST_F(RateScope, EnterChangesAndDelDeletesTheRateUnderTheBar) {
    decl.form = [this](station::Station& s) {
        formRequests.push_back(s.REQUEST);
        EXPECT_EQ(s.RAT.RCODE.value(), 10014) << "the rate under the bar is in the buffer";
        if (s.REQUEST == Request::Delete) s.rates.del();
        s.REQUEST = Request::Done;
    };
    shipper(2);
    // The bar starts on 10011 and Down takes it to 10014. After the change the list starts at
    // 10014 with the bar still on it, so Del hits the same rate; the page then starts at 10017,
    // which is entry 2.
    keys.key(keys::DOWN).key(keys::ENTER).key(keys::DEL);
    // Changed: the list shows from the rate on; deleted: the page again from its first entry.
    keys.then([&] { EXPECT_EQ(codes(), shipper2(2, 9)) << picture(); });
    keys.key(keys::CTRL_ESC);
    run();
    EXPECT_EQ(formRequests, (std::vector<Request>{Request::Change, Request::Delete}));
    // The code is looked up in the file too, since a line gone from the list alone would not prove
    // the delete.
    st.RAT.RCODE = 10014;
    st.rates.get(data::RAT_CODEKEY);
    EXPECT_EQ(st.rates.error(), files::RECORD_NOT_FOUND);
}

TEST_F(RateScope, AShipperNotOnFileIsPickedThroughTheLookup) {
    shipper(99);
    keys.then([&] { EXPECT_NE(keys.row(6).find("ACCOUNTS LOOKUP"), std::string::npos) << picture(); });
    keys.key(keys::ESC);  // nothing picked: the cursor stays on the shipper entry
    keys.then([&] {
        EXPECT_EQ(currentField(), 2) << picture();
        EXPECT_TRUE(codes().empty());
    });
    keys.key(keys::ENTER);                                                       // 99 again: the lookup again
    // Ctrl-PgUp first puts the bar on the first account, so two downs reach the third one wherever
    // the lookup opened.
    keys.key(keys::CTRL_PGUP).key(keys::DOWN).key(keys::DOWN).key(keys::ENTER);  // CARTER
    keys.then([&] {
        EXPECT_EQ(browse(4, 5, 5), "    3") << picture();
        EXPECT_EQ(codes(), (std::vector<std::string>{code6(10012), code6(10015), code6(10018)}));
    });
    keys.key(keys::CTRL_ESC);
    run();
}

TEST_F(RateScope, TheBrowseOpensOnTheShipperInTheBufferWithAnEmptyList) {
    // Has to be set before run(), as the entry takes its first value from the buffer.
    st.RAT.SHIPACCT = 3;
    keys.then([&] {
        EXPECT_EQ(browse(4, 5, 5), "    3") << picture();
        EXPECT_TRUE(codes().empty()) << "nothing is read before the shipper entry is completed";
    });
    // Enter alone completes the entry with the 3 already in it, and only then are the shipper's
    // three rates read.
    keys.key(keys::ENTER);
    keys.then([&] { EXPECT_EQ(codes().size(), 3u) << picture(); });
    keys.key(keys::CTRL_ESC);
    run();
}

}  // namespace
}  // namespace zor::basefiles::testing
