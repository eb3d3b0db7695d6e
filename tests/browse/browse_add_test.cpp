// Ins, Enter and Del through the update form: the placeholder with the next number, its
// removal when the add is abandoned, the page shown again after a change or a delete.
#include "browse_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// Copied at the moment the form is called, because the action run next may overwrite the same
// buffer.
struct FormCall {
    Request request;
    int number;
    std::string name;
};

// Replaces the browse's form with one that logs each call and then plays the user's part through
// action, so a test decides what the form does without drawing it.
class FormTest : public BrowseTest {
protected:
    // In call order: calls[0] is the first form the browse opened.
    std::vector<FormCall> calls;
    // What the form does: saves (names the record and returns 0) or leaves (Ctrl-Esc).
    std::function<void(station::Station&)> action = [](station::Station&) {};

    // The call is logged before action runs, so number and name are what the browse put in the
    // buffer, not what saveAs writes there. The lambda reads action when the form is called, which
    // lets a test assign it after construction.
    FormTest() {
        decl.form = [this](station::Station& s) {
            calls.push_back({s.REQUEST, s.ACC.ACCTCODE, trimmed(s.ACC.COMPANY.str())});
            action(s);
        };
    }
    // Acts as a completed form: the record the browse left current gets the name and is written
    // back. A failed put ends the function at the ASSERT, before the request becomes Done, so the
    // browse is not told that the record was saved.
    static void saveAs(station::Station& s, const std::string& name) {
        s.ACC.COMPANY = name;
        s.accounts.put();
        ASSERT_EQ(s.accounts.error(), files::OK) << s.accounts.errorText();
        s.REQUEST = Request::Done;
    }
    // Starts at the end of the number key by stepping backwards from a bare set. Gives 0 when
    // nothing can be read, as with an empty file. It moves the station's file position and buffer,
    // so call it only once the browse has ended.
    int highestNumber() {
        st.accounts.set(data::ACC_CODEKEY);
        st.accounts.previous();
        return st.accounts.error() == files::OK ? st.ACC.ACCTCODE : 0;
    }
};

// N03B sorts between N03 and N04, so the bar has to leave N01 to reach the saved record. The form
// sees number 6 (5 + 1) and a blank name, which shows that the placeholder was made before the
// call.
TEST_F(FormTest, InsAddsThePlaceholderWithTheNextNumberAndShowsTheSavedRecord) {
    accounts(numbered("N", 5));
    action = [](station::Station& s) { saveAs(s, "N03B"); };
    // Keys and checks are only queued here; they play during run(), with each check made after the
    // keys before it have been handled.
    keys.key(keys::INS).then([&] {
        EXPECT_EQ(barName(), "N03B") << keys.dump();
        EXPECT_EQ(names().size(), 6u);
    });
    keys.key(keys::CTRL_ESC);
    run();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, Request::AddIntoPlaceholder);
    EXPECT_EQ(calls[0].number, 6);
    EXPECT_EQ(calls[0].name, "");
    EXPECT_EQ(st.accounts.records(), 6);
}

// The default action does nothing, so the request never becomes Done and the add counts as
// abandoned. The placeholder numbered 4 must be gone before the second Ins, or that add would get
// 5.
TEST_F(FormTest, AnAbandonedAddLeavesNoRecordAndTheNextAddTakesTheSameNumber) {
    accounts(numbered("N", 3));
    keys.keys({keys::DOWN, keys::INS}).then([&] {
        EXPECT_EQ(st.accounts.records(), 3);
        EXPECT_EQ(barName(), "N02");  // the same page, the bar where it was
    });
    keys.key(keys::INS);
    keys.key(keys::CTRL_ESC);
    run();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].number, 4);
    EXPECT_EQ(calls[1].number, 4);
    EXPECT_EQ(st.accounts.records(), 3);
    EXPECT_EQ(highestNumber(), 3);
}

// The new name moves the record from third place to first in name order. The bar must follow the
// record to row 1 instead of staying on row 3.
TEST_F(FormTest, EnterChangesTheRecordUnderTheBarAndTheListFollowsIt) {
    accounts(numbered("N", 12));
    action = [](station::Station& s) { saveAs(s, "A FIRST NOW"); };
    keys.keys({keys::DOWN, keys::DOWN, keys::ENTER}).then([&] {
        EXPECT_EQ(nameAt(1), "A FIRST NOW") << keys.dump();
        EXPECT_EQ(bar(), 1);
    });
    keys.key(keys::CTRL_ESC);
    run();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, Request::Change);
    EXPECT_EQ(calls[0].name, "N03");
}

// With 12 records and ten rows, PgDn shows the full last page, N03 to N12, with the bar on N03;
// Down moves it to N04. Enter and Del each call the form, and neither may shift the page or the
// bar.
TEST_F(FormTest, AFormLeftUnfinishedLeavesTheListAsItWas) {
    accounts(numbered("N", 12));
    keys.keys({keys::PGDN, keys::DOWN, keys::ENTER, keys::DEL}).then([&] {
        EXPECT_EQ(nameAt(1), "N03");
        EXPECT_EQ(barName(), "N04");
    });
    keys.key(keys::CTRL_ESC);
    run();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].request, Request::Change);
    EXPECT_EQ(calls[1].request, Request::Delete);
    EXPECT_EQ(st.accounts.records(), 12);
}

// PgDn shows N11 to N20 and two Downs reach N13. Once it is deleted, the page still starts at N11,
// N14 moves up into row 3, and N21 fills the tenth row.
TEST_F(FormTest, DeleteShowsThePageAgainFromItsFirstEntryWithTheBarOnTheSameRow) {
    accounts(numbered("N", 25));
    action = [](station::Station& s) {
        s.accounts.del();
        ASSERT_EQ(s.accounts.error(), files::OK);
        s.REQUEST = Request::Done;
    };
    keys.keys({keys::PGDN, keys::DOWN, keys::DOWN, keys::DEL}).then([&] {
        EXPECT_EQ(nameAt(1), "N11") << keys.dump();
        EXPECT_EQ(nameAt(3), "N14");
        EXPECT_EQ(bar(), 3);
        EXPECT_EQ(names().size(), 10u);
    });
    // Deleting the first entry of the page: the page starts at the next one.
    keys.keys({keys::UP, keys::UP, keys::DEL}).then([&] {
        EXPECT_EQ(nameAt(1), "N12") << keys.dump();
        EXPECT_EQ(bar(), 1);
    });
    keys.key(keys::CTRL_ESC);
    run();
    EXPECT_EQ(calls.at(0).name, "N13");
    EXPECT_EQ(calls.at(1).name, "N11");
    EXPECT_EQ(st.accounts.records(), 23);
}

// Ctrl-PgDn puts the bar on CHARLIE in row 3. Its deletion empties that row, so the bar has to
// move up to BRAVO in row 2.
TEST_F(FormTest, DeletingTheLastRecordsKeepsTheBarOnARowWithARecord) {
    accounts({"ALPHA", "BRAVO", "CHARLIE"});
    action = [](station::Station& s) {
        s.accounts.del();
        s.REQUEST = Request::Done;
    };
    keys.keys({keys::CTRL_PGDN, keys::DEL}).then([&] {
        EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "BRAVO"})) << keys.dump();
        EXPECT_EQ(barName(), "BRAVO");
    });
    keys.key(keys::CTRL_ESC);
    run();
}

// Numbering starts at 1 when there is no record to count from, and the placeholder is removed
// again, leaving 0 records.
TEST_F(FormTest, AnEmptyFileGoesStraightIntoAnAddAndLeavesWhenItIsAbandoned) {
    run();  // no keys: the abandoned add ends the browse
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, Request::AddIntoPlaceholder);
    EXPECT_EQ(calls[0].number, 1);
    EXPECT_EQ(st.accounts.records(), 0);
}

// No Ins is queued: the empty file opens the add by itself, and the first check already sees the
// saved record in the list.
TEST_F(FormTest, TheFirstRecordOfAnEmptyFileIsListedWithTheBarOnIt) {
    action = [](station::Station& s) { saveAs(s, "FIRST CUSTOMER"); };
    keys.then([&] {
        EXPECT_EQ(names(), std::vector<std::string>{"FIRST CUSTOMER"});
        EXPECT_EQ(bar(), 1);
    });
    keys.key(keys::CTRL_ESC);
    run();
    EXPECT_EQ(st.accounts.records(), 1);
}

// The next number would be 32768. The add is refused before a placeholder or a form exists, hence
// no calls, one record still on file and a single beep.
TEST_F(FormTest, NoAddWhenTheHighestNumberIs32767) {
    zor::testing::addAccount(st, 32767, "LAST NUMBER");
    keys.key(keys::INS).then([&] {
        const std::string bottom = textAt(decl.window.height, 1, decl.window.width);
        EXPECT_NE(bottom.find("32767 IS IN USE"), std::string::npos) << keys.dump();
    });
    keys.key(keys::DOWN).then([&] {
        const std::string bottom = textAt(decl.window.height, 1, decl.window.width);
        EXPECT_EQ(bottom.find("32767"), std::string::npos) << "the notice goes with the next key";
    });
    keys.key(keys::CTRL_ESC);
    run();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(st.accounts.records(), 1);
    EXPECT_EQ(keys.beeps(), 1);
}

TEST_F(FormTest, TwoStationsAddingAtOnceGetDifferentNumbersAndKeepBothRecords) {
    accounts(numbered("N", 2));
    HeadlessStation other(dir);
    BrowseDecl otherDecl = accountsBrowse();
    // This form does not log to calls, so the count of 1 checked below covers the first station
    // alone.
    otherDecl.form = [](station::Station& s) {
        EXPECT_EQ(s.REQUEST, Request::AddIntoPlaceholder);
        EXPECT_EQ(s.ACC.ACCTCODE, 4);  // the first station's placeholder holds 3
        saveAs(s, "FROM STATION B");
    };
    // While the first station's form is open, the second adds and saves.
    action = [&](station::Station& s) {
        // The second browse runs from start to end inside the first station's form, while
        // placeholder 3 is already on file. That is why it must take 4, and why the first save
        // comes after the second.
        other.keys.keys({keys::INS, keys::CTRL_ESC});
        runBrowse(other.st, otherDecl);
        saveAs(s, "FROM STATION A");
    };
    keys.keys({keys::INS, keys::CTRL_ESC});
    run();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number, 3);
    std::vector<std::pair<int, std::string>> all;
    // Read back in number order, so the result does not depend on the order in which the two
    // stations saved.
    st.accounts.set(data::ACC_CODEKEY);
    for (st.accounts.next(); st.accounts.error() == files::OK; st.accounts.next())
        all.emplace_back(st.ACC.ACCTCODE, trimmed(st.ACC.COMPANY.str()));
    EXPECT_EQ(all, (std::vector<std::pair<int, std::string>>{
                       {1, "N01"}, {2, "N02"}, {3, "FROM STATION A"}, {4, "FROM STATION B"}}));
}

// The list still shows BRAVO when Enter is pressed, though the record is gone. The browse must
// notice this, read the list again and call no form. The bar is then on CHARLIE, where Del calls
// the form; the default action deletes nothing.
TEST_F(FormTest, EnterOnARecordAnotherStationDeletedCallsNoForm) {
    accounts({"ALPHA", "BRAVO", "CHARLIE"});
    HeadlessStation other(dir);
    keys.key(keys::DOWN).then([&] {
        other.st.accounts.getAt(2);
        other.st.accounts.del();
    });
    keys.key(keys::ENTER).then([&] { EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "CHARLIE"})); });
    keys.key(keys::DEL);
    keys.key(keys::CTRL_ESC);
    run();
    EXPECT_EQ(calls.size(), 1u) << "Del on CHARLIE still calls the form";
}

}  // namespace
}  // namespace zor::basefiles::testing
