// The lookup contract: called with the Lookup request, a browse opens near the buffer's record
// and Enter hands the record under the bar back with the request Done.
#include "browse_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

class LookupTest : public BrowseTest {
protected:
    LookupTest() { decl = accountLookupBrowse(); }
};

TEST_F(LookupTest, EnterReturnsZeroWithThePickedRecordInTheBuffer) {
    accounts({"ALPHA", "BRAVO", "CHARLIE"});
    st.accounts.clear();
    st.accounts.getAt(0);  // no current record, a blank name: the list opens at its start
    st.REQUEST = Request::Lookup;
    keys.keys({keys::DOWN, keys::ENTER});
    run();
    EXPECT_EQ(st.REQUEST, Request::Done);
    EXPECT_EQ(trimmed(st.ACC.COMPANY.str()), "BRAVO");
    EXPECT_EQ(st.ACC.ACCTCODE, 2);
    EXPECT_EQ(st.accounts.pointer(), 2);
}

TEST_F(LookupTest, EscAndCtrlEscReturnWithTheRequestCodeStillFour) {
    accounts({"ALPHA", "BRAVO"});
    for (int key : {keys::ESC, keys::CTRL_ESC}) {
        st.REQUEST = Request::Lookup;
        keys.key(key);
        run();
        EXPECT_EQ(st.REQUEST, Request::Lookup) << keys::name(key);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(LookupTest, OpensOnTheFirstNameNotBelowTheBuffersName) {
    accounts(numbered("N", 25));
    st.accounts.getAt(0);
    st.ACC.COMPANY = "n165";
    st.REQUEST = Request::Lookup;
    keys.then([&] {
        EXPECT_EQ(barName(), "N17") << keys.dump();
        EXPECT_EQ(nameAt(1), "N16");  // a page that cannot be filled from N17 on is the last page
    });
    keys.key(keys::ENTER);
    run();
    EXPECT_EQ(st.REQUEST, Request::Done);
    EXPECT_EQ(st.ACC.ACCTCODE, 17);
}

TEST_F(LookupTest, OpensOnTheBuffersCurrentRecord) {
    accounts(numbered("N", 25));
    st.accounts.getAt(14);
    st.REQUEST = Request::Lookup;
    keys.then([&] { EXPECT_EQ(barName(), "N14") << keys.dump(); });
    keys.key(keys::ENTER);
    run();
    EXPECT_EQ(st.ACC.ACCTCODE, 14);
}

TEST_F(LookupTest, KeysOtherThanEnterOnlyReReadAndTheRequestCodeIsRestored) {
    accounts({"ALPHA", "BRAVO"});
    st.accounts.getAt(0);
    st.REQUEST = Request::Lookup;
    keys.keys({keys::INS, keys::DEL, keys::F10}).then([&] {
        EXPECT_EQ(st.accounts.records(), 2);
        EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "BRAVO"}));
    });
    keys.key(keys::CTRL_ESC);
    run();
    EXPECT_EQ(st.REQUEST, Request::Lookup);
}

TEST_F(LookupTest, AnEmptyFileReturnsAtOnceWithNothingPicked) {
    st.REQUEST = Request::Lookup;
    run();  // no keys: it must not wait for one
    EXPECT_EQ(st.REQUEST, Request::Lookup);
    EXPECT_EQ(st.accounts.records(), 0);
}

TEST_F(LookupTest, ARecordDeletedByAnotherStationIsNotPickedAndTheListIsReadAgain) {
    accounts({"ALPHA", "BRAVO", "CHARLIE"});
    st.accounts.clear();
    st.accounts.getAt(0);
    st.REQUEST = Request::Lookup;
    HeadlessStation other(dir);
    keys.key(keys::DOWN).then([&] {
        other.st.accounts.getAt(2);
        other.st.accounts.del();
        ASSERT_EQ(other.st.accounts.error(), files::OK);
    });
    keys.key(keys::ENTER).then([&] {
        EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "CHARLIE"})) << keys.dump();
    });
    keys.key(keys::ESC);
    run();
    EXPECT_EQ(st.REQUEST, Request::Lookup);
}

}  // namespace
}  // namespace zor::basefiles::testing
