// A save refused because another station saved the record meanwhile: the fields that station
// changed are marked, and F5 puts back the user's changes wherever it left the field alone.
// Two stations on one data directory; the other station's save is its own file write.
#include <array>
#include <optional>
#include <string>

#include "basefiles/base_forms.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/form_small_files.hpp"
#include "form_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// The pay-to window stands at row 7, column 19: company, address and city at rows 10 to 12,
// column 30; its message at column 26 of row 7.
constexpr int MSG_ROW = 7, MSG_COL = 26, ENTRY_COL = 30;
constexpr std::array<int, 3> ROW_OF = {10, 11, 12};
enum Field { COMPANY, ADDRESS, CITY };
// A value per field; none: left as it was.
struct Values {
    std::optional<std::string> company, address, city;
    const std::optional<std::string>& operator[](std::size_t f) const {
        return f == COMPANY ? company : f == ADDRESS ? address : city;
    }
};
using Shown = std::array<std::string, 3>;
using Marks = std::array<bool, 3>;

const Shown BASE = {"BASE CO", "1 BASE ST", "BASEVILLE"};

std::string bothText(int n) { return std::to_string(n) + CHANGED_BY_BOTH_TEXT; }
std::string bottomRow(const HeadlessStation& s) { return s.keys.text(25, 1, 80); }
std::string centredBottom(const std::string& text) { return screen::centre(text, 80); }

class ChangedByAnother : public TwoStations {
protected:
    std::int32_t pos = zor::testing::addRecord(a->st.payto, [&] {
        a->st.PTO.CODE = 1;
        a->st.PTO.COMPANY = BASE[COMPANY];
        a->st.PTO.ADDRESS = BASE[ADDRESS];
        a->st.PTO.CITY = BASE[CITY];
    });

    static Text<30>& text(data::PaytoRecord& r, int f) { return f == COMPANY ? r.COMPANY : r.ADDRESS; }
    static void set(data::PaytoRecord& r, int f, const std::string& v) {
        if (f == CITY) r.CITY = v;
        else text(r, f) = v;
    }
    static std::string get(data::PaytoRecord& r, int f) { return f == CITY ? r.CITY.trimmed() : text(r, f).trimmed(); }

    // Another station's save of the record with these changes.
    void saveFrom(HeadlessStation& s, const Values& changes) {
        s.st.payto.getAt(pos);
        ASSERT_EQ(s.st.payto.error(), files::OK);
        for (std::size_t f = 0; f < 3; ++f)
            if (changes[f]) set(s.st.PTO, static_cast<int>(f), *changes[f]);
        s.st.payto.put();
        ASSERT_EQ(s.st.payto.error(), files::OK);
    }
    Shown onDisk() {
        HeadlessStation c(dir);
        c.st.payto.getAt(pos);
        EXPECT_EQ(c.st.payto.error(), files::OK);
        return {get(c.st.PTO, COMPANY), get(c.st.PTO, ADDRESS), get(c.st.PTO, CITY)};
    }
    // Opens station a's change of the record and types its changes, from the code on.
    void typeChanges(const Values& mine) {
        a->st.payto.getAt(pos);
        a->st.REQUEST = Request::Change;
        a->keys.key(keys::ENTER);
        for (std::size_t f = 0; f < 3; ++f) {
            if (mine[f]) a->keys.type(*mine[f]);
            a->keys.key(keys::ENTER);
        }
    }
    static Shown shownOn(const HeadlessStation& s) {
        Shown out;
        for (int f = 0; f < 3; ++f) {
            std::string t = s.keys.text(ROW_OF[static_cast<std::size_t>(f)], ENTRY_COL, 25);
            t.erase(t.find_last_not_of(' ') + 1);
            out[static_cast<std::size_t>(f)] = t;
        }
        return out;
    }
    static Marks marksOn(const HeadlessStation& s) {
        Marks out;
        for (int f = 0; f < 3; ++f)
            out[static_cast<std::size_t>(f)] =
                s.keys.attr(ROW_OF[static_cast<std::size_t>(f)], ENTRY_COL) == CHANGED_FIELD_ATTR;
        return out;
    }
};

struct Case {
    const char* name;
    Values mine;    // what station a types
    Values theirs;  // what station b saves meanwhile
    Marks marked;   // after the refusal, and still after F5
    int f5Presses;
    int both;            // fields changed by both to different values
    Shown keptAndSaved;  // on the screen after F5, and on disk after the next F10
};

const Case CASES[] = {
    // clang-format off
    {"only the user changed the company, only the other station the city",
     {"ALPHA", {}, {}}, {{}, {}, "AMES"}, {false, false, true}, 1, 0, {"ALPHA", "1 BASE ST", "AMES"}},
    {"only the other station changed anything",
     {{}, {}, {}}, {{}, "2 OTHER ST", {}}, {false, true, false}, 1, 0, {"BASE CO", "2 OTHER ST", "BASEVILLE"}},
    {"both changed the city to the same value: no collision",
     {{}, {}, "AMES"}, {"BRAVO", {}, "AMES"}, {true, false, true}, 1, 0, {"BRAVO", "1 BASE ST", "AMES"}},
    {"both changed the company to different values: the other station's stays",
     {"ALPHA", "9 MINE ST", {}}, {"BRAVO", {}, {}}, {true, false, false}, 1, 1, {"BRAVO", "9 MINE ST", "BASEVILLE"}},
    {"F5 twice does what F5 once does",
     {"ALPHA", "9 MINE ST", {}}, {"BRAVO", {}, "AMES"}, {true, false, true}, 2, 1, {"BRAVO", "9 MINE ST", "AMES"}},
};
// clang-format on

TEST_F(ChangedByAnother, F5KeepsTheUsersChangesWhereTheOtherStationLeftTheField) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        a = std::make_unique<HeadlessStation>(dir);  // beeps counted afresh
        saveFrom(*b, {BASE[COMPANY], BASE[ADDRESS], BASE[CITY]});
        typeChanges(c.mine);
        a->keys.then([&] { saveFrom(*b, c.theirs); }).key(keys::F10).then([&] {
            EXPECT_EQ(shown(*a, MSG_ROW, MSG_COL, MESSAGE_WIDTH), screen::centre(CHANGED_TEXT, MESSAGE_WIDTH));
            EXPECT_EQ(bottomRow(*a), centredBottom(KEEP_CHANGES_TEXT)) << picture(*a);
            EXPECT_EQ(a->keys.beeps(), 1);
            EXPECT_EQ(a->scr.nextField(), 2);
            EXPECT_EQ(marksOn(*a), c.marked);
            Shown theirs = BASE;
            for (std::size_t f = 0; f < 3; ++f)
                if (c.theirs[f]) theirs[f] = *c.theirs[f];
            EXPECT_EQ(shownOn(*a), theirs) << "the other station's version first";
        });
        for (int i = 0; i < c.f5Presses; ++i) a->keys.key(keys::F5);
        a->keys
            .then([&] {
                EXPECT_EQ(shownOn(*a), c.keptAndSaved) << picture(*a);
                EXPECT_EQ(marksOn(*a), c.marked) << "the marks stay until the save";
                EXPECT_EQ(bottomRow(*a), c.both ? centredBottom(bothText(c.both)) : std::string(80, ' '));
                EXPECT_EQ(a->keys.beeps(), 1);
            })
            .key(keys::F10);
        UPDPAYCODE(a->st);
        EXPECT_EQ(a->st.REQUEST, Request::Done);
        EXPECT_EQ(onDisk(), c.keptAndSaved);
        EXPECT_EQ(a->keys.beeps(), 1) << "the save after F5 goes under the normal check";
        EXPECT_EQ(a->scr.grid().row(25), std::string(80, ' ')) << "row 25 as it was, once the page is left";
        EXPECT_EQ(holdsIn(dir, "PAYTO.DAT"), 0);
    }
}

// F1 while the marks show explains them; the save without F5 is today's protocol.
TEST_F(ChangedByAnother, WithoutF5TheOtherStationsVersionIsSavedAndTheMarksGo) {
    a->scr.setHelpFile("zor.hlp");  // the build puts it beside the test programs
    typeChanges({"ALPHA", {}, {}});
    a->keys.then([&] {
               saveFrom(*b, {{}, {}, "AMES"});
           })
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(marksOn(*a), (Marks{false, false, true}));
        })
        .key(keys::F1)
        .then([&] { EXPECT_NE(a->keys.dump().find("F5    Keep your changes"), std::string::npos) << picture(*a); })
        .key(keys::ESC)
        .then([&] {
            EXPECT_EQ(marksOn(*a), (Marks{false, false, true})) << picture(*a);
        })
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(onDisk(), (Shown{"BASE CO", "1 BASE ST", "AMES"}));
}

TEST_F(ChangedByAnother, AThirdStationsSaveBetweenF5AndF10IsCaughtAgain) {
    HeadlessStation third(dir);
    typeChanges({"ALPHA", {}, {}});
    a->keys.then([&] {
               saveFrom(*b, {{}, {}, "AMES"});
           })
        .key(keys::F10)
        .key(keys::F5)
        .then([&] {
            saveFrom(third, {{}, "3 THIRD ST", {}});
        })
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(a->keys.beeps(), 2) << picture(*a);
            EXPECT_EQ(shown(*a, MSG_ROW, MSG_COL, MESSAGE_WIDTH), screen::centre(CHANGED_TEXT, MESSAGE_WIDTH));
            EXPECT_EQ(marksOn(*a), (Marks{false, true, false})) << "what the third station changed";
            EXPECT_EQ(onDisk(), (Shown{"BASE CO", "3 THIRD ST", "AMES"}));
        })
        .key(keys::F5)
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(onDisk(), (Shown{"ALPHA", "3 THIRD ST", "AMES"}));
}

TEST_F(ChangedByAnother, ARecordTheOtherStationDeletedIsWrittenAnewWithoutF5) {
    typeChanges({"ALPHA", {}, {}});
    a->keys
        .then([&] {
            b->st.payto.getAt(pos);
            b->st.payto.del();
            ASSERT_EQ(b->st.payto.error(), files::OK);
        })
        .key(keys::F5)
        .key(keys::F10);
    UPDPAYCODE(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(a->keys.beeps(), 0);
    EXPECT_FALSE(a->keys.everShown(25, 1, centredBottom(KEEP_CHANGES_TEXT)));
    a->st.PTO.CODE = 1;
    a->st.payto.get(data::PTO_CODEKEY);
    ASSERT_EQ(a->st.payto.error(), files::OK);
    EXPECT_EQ(a->st.PTO.COMPANY.trimmed(), "ALPHA");
    EXPECT_EQ(a->st.PTO.CITY.trimmed(), "BASEVILLE");
}

// Brokers: page 2 open, the other station changes the company on page 1 and the pay
// address on page 2. The company is not on the screen but is part of the record, so F5
// must not take it back to what page 2 started from.
TEST_F(ChangedByAnother, AFieldOnAnotherPageOfTheRecordTakesPart) {
    const auto brk = zor::testing::addRecord(a->st.brokers, [&] {
        a->st.BRC.BRKCODE = 1;
        a->st.BRC.COMPANY = "BASE CARRIER";
        a->st.BRC.PAYCOMPANY = "BASE PAY";
        a->st.BRC.PAYADDRESS = "1 PAY ST";
    });
    a->st.brokers.getAt(brk);
    a->st.REQUEST = Request::Change;
    // Page 2 stands at row 3, column 21: the pay company at screen row 6, the address at 7,
    // both at column 38.
    a->keys
        .key(keys::F10)  // page 1 saved as it is
        .type("MY PAY CO")
        .key(keys::ENTER)
        .then([&] {
            b->st.brokers.getAt(brk);
            b->st.BRC.COMPANY = "OTHER CARRIER";
            b->st.BRC.PAYADDRESS = "2 OTHER ST";
            b->st.brokers.put();
            ASSERT_EQ(b->st.brokers.error(), files::OK);
        })
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(a->keys.text(7, 38, 10), "2 OTHER ST") << picture(*a);
            EXPECT_EQ(a->keys.attr(7, 38), CHANGED_FIELD_ATTR);
            EXPECT_NE(a->keys.attr(6, 38), CHANGED_FIELD_ATTR);
        })
        .key(keys::F5)
        .then([&] { EXPECT_EQ(a->keys.text(6, 38, 9), "MY PAY CO") << picture(*a); })
        .key(keys::F10)   // page 2
        .key(keys::F10);  // page 3
    UPDBRC(a->st);
    EXPECT_EQ(a->st.REQUEST, Request::Done);
    EXPECT_EQ(a->keys.beeps(), 1);
    HeadlessStation c(dir);
    c.st.brokers.getAt(brk);
    ASSERT_EQ(c.st.brokers.error(), files::OK);
    EXPECT_EQ(c.st.BRC.COMPANY.trimmed(), "OTHER CARRIER");
    EXPECT_EQ(c.st.BRC.PAYCOMPANY.trimmed(), "MY PAY CO");
    EXPECT_EQ(c.st.BRC.PAYADDRESS.trimmed(), "2 OTHER ST");
}

}  // namespace
}  // namespace zor::basefiles::testing
