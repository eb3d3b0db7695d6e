// The lookup checks of the base-file forms: trailer types by the first 8 characters of the
// field, sales agents (none for 0), trip-lease carriers (also for 0) and labels. A picked
// record's key replaces the field; with nothing picked the cursor stays on the field.
#include "base_form_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// One trailer type field on a form's first page. Width is 8 on the customer form and 9 on the
// others, which decides whether there is room for a character after the code.
struct TrailerField {
    std::string page;
    PageProc proc;
    int field, row, col, width;
    Text<9> (*value)(station::Station&);
};

// Brings trailer fields of different lengths to one type, so that the table can use a single
// function signature. Nine is the widest of them, so nothing is cut off.
template <std::size_t N>
Text<9> nine(const Text<N>& t) {
    Text<9> out;
    out = t.view();
    return out;
}

const std::vector<TrailerField> TRAILER_FIELDS = {
    {"UPDACCT", UPDACCT, 4, 7, 18, 8, [](station::Station& st) { return nine(st.ACC.TRAILERREQD); }},
    {"UPDBRC", UPDBRC, 16, 19, 17, 9, [](station::Station& st) { return nine(st.BRC.TRLRSPEC); }},
    {"UPDDRV", UPDDRV, 19, 21, 17, 9, [](station::Station& st) { return nine(st.DRV.TRLRSPEC); }},
    {"UPDTLC", UPDTLC, 16, 18, 16, 9, [](station::Station& st) { return nine(st.TLC.TRLRSPEC); }},
    {"UPDTLD", UPDTLD, 12, 15, 17, 9, [](station::Station& st) { return nine(st.TLD.TRLRSPEC); }},
};

class TrailerLookup : public BaseFormTest {
protected:
    void SetUp() override {
        BaseFormTest::SetUp();
        // FLATBED4, typed by the tests below, is not among these and sorts before both, so the
        // first type not below it is REEFER53.
        trailerTypes({"VAN53", "REEFER53"});
        tlCarrier(1, "ACME HAULING");  // the trip-lease driver's carrier is looked up first
    }
    // An add on the page, with the cursor brought to the trailer field and `typed` entered.
    void typeIntoTrailerField(const TrailerField& t, std::string_view typed) {
        // Matters to the trip-lease driver form, where Enter on field 2 checks the carrier. With
        // code 0 the carrier lookup would open and swallow the keys that follow.
        st.TLD.TLCCODE = 1;
        st.REQUEST = Request::Add;
        // The cursor starts on field 2, so trailer field 16 is 14 presses away.
        enters(t.field - 2).type(typed).key(keys::ENTER);
    }
};

TEST_F(TrailerLookup, AFoundCodeKeepsTheWholeTypedField) {
    for (const TrailerField& t : TRAILER_FIELDS) {
        SCOPED_TRACE(t.page);
        // The ninth character is not part of the code: REEFER53X is found as REEFER53, and the X
        // must still be in the field afterwards.
        const std::string typed = t.width == 9 ? "REEFER53X" : "REEFER53";
        typeIntoTrailerField(t, typed);
        keys.then([&] {
                EXPECT_EQ(scr.depth(), 1) << "no lookup" << picture();
                EXPECT_EQ(scr.field(), t.field + 1);
                EXPECT_EQ(t.value(st), typed);
            })
            .key(keys::CTRL_ESC);
        t.proc(st);
    }
}

TEST_F(TrailerLookup, AMissingCodeOpensTheLookupAndThePickReplacesTheWholeField) {
    for (const TrailerField& t : TRAILER_FIELDS) {
        SCOPED_TRACE(t.page);
        typeIntoTrailerField(t, t.width == 9 ? "FLATBED4Z" : "FLATBED4");
        // Depth 2 is the form with the lookup window on top of it; depth 1 is the form alone.
        keys.then([&] { EXPECT_EQ(scr.depth(), 2) << "the trailer type lookup" << picture(); })
            .key(keys::ENTER)  // picks the first type not below FLATBED4
            .then([&] {
                EXPECT_EQ(scr.depth(), 1);
                EXPECT_EQ(scr.field(), t.field + 1) << "on to the next field";
                // The Z typed in ninth place must go as well: the result is REEFER53 and not
                // REEFER53Z.
                EXPECT_EQ(t.value(st), "REEFER53");
                // The nine-wide fields end in one blank and the eight-wide field in none, so a
                // character left on the screen would show.
                EXPECT_EQ(shownAt(t.row, t.col, t.width),
                          std::string("REEFER53").append(static_cast<std::size_t>(t.width - 8), ' '));
                EXPECT_EQ(st.REQUEST, Request::Add) << "the form keeps its mode";
            })
            .key(keys::CTRL_ESC);
        t.proc(st);
    }
}

TEST_F(TrailerLookup, NothingPickedKeepsTheCursorAndTheTypedValue) {
    // Taken by index: entry 1 is a form with a nine-wide field, which can hold the whole of
    // FLATBED4Z. Reordering the table changes the form tested.
    const TrailerField& t = TRAILER_FIELDS[1];
    typeIntoTrailerField(t, "FLATBED4Z");
    keys.key(keys::ESC)  // leaves the lookup
        .then([&] {
            EXPECT_EQ(scr.depth(), 1);
            EXPECT_EQ(scr.field(), t.field);
            EXPECT_EQ(shownAt(t.row, t.col, 9), "FLATBED4Z");
            EXPECT_EQ(st.REQUEST, Request::Add);
        })
        .key(keys::CTRL_ESC);
    t.proc(st);
}

// Agent codes on the customer form, completed by F10: 0 and a known agent save at once.
TEST_F(BaseFormTest, AgentCodeIsLookedUpUnlessZeroOrKnown) {
    struct Case {
        std::string typed;
        bool lookup;
    };
    for (const Case& c : {Case{"0", false}, Case{"3", false}, Case{"12", true}}) {
        SCOPED_TRACE("agent " + c.typed);
        // A new directory gives each case an empty accounts file, so a saved customer is at
        // position 1. The local station is used in place of the fixture's.
        DataDir fresh;
        HeadlessStation s(fresh);
        zor::testing::addAgent(s.st, 3, "MIDWEST SALES");
        s.st.REQUEST = Request::Add;
        // The code goes into the first data field and F10 completes the form from there, so the
        // remaining fields are passed without further keys.
        s.keys.type(c.typed).key(keys::F10);
        if (c.lookup) {
            // With agent 12 unknown, F10 must stop at the lookup. Esc leaves that without a pick,
            // and only the last key closes the form.
            s.keys.then([&] { EXPECT_EQ(s.scr.depth(), 2) << "the agent lookup"; })
                .key(keys::ESC)
                .then([&] { EXPECT_EQ(s.scr.field(), 2) << "the replay stops on the agent code"; })
                .key(keys::CTRL_ESC);
        }
        UPDACCT(s.st);
        EXPECT_EQ(s.st.REQUEST, c.lookup ? Request::Add : Request::Done);
        // Reads the customer back from the file into the buffer, replacing what the form left
        // there, so the agent code checked below is the saved one.
        s.st.accounts.getAt(1);
        if (c.lookup) {
            EXPECT_NE(s.st.accounts.error(), files::OK) << "nothing saved";
        } else {
            ASSERT_EQ(s.st.accounts.error(), files::OK);
            EXPECT_EQ(s.st.ACC.AGTCODE.value(), std::stoi(c.typed));
            EXPECT_EQ(s.scr.depth(), 0);
        }
    }
}

TEST_F(BaseFormTest, PickedAgentGoesIntoTheField) {
    zor::testing::addAgent(st, 3, "MIDWEST SALES");
    st.REQUEST = Request::Add;
    // The first Enter leaves the field and opens the lookup because agent 12 is unknown; the
    // second picks agent 3, the only one on file.
    keys.type("12").key(keys::ENTER).key(keys::ENTER).then([&] {
        EXPECT_EQ(st.ACC.AGTCODE.value(), 3);
        EXPECT_EQ(shownAt(5, 18, 5), "    3");
        EXPECT_EQ(scr.field(), 3);
    });
    keys.key(keys::CTRL_ESC);
    UPDACCT(st);
}

// Unlike the agent code, a carrier code of 0 is not accepted as none. The three cases end alike,
// with carrier 7 either typed or picked.
TEST_F(BaseFormTest, TripLeaseCarrierIsLookedUpAlsoForZero) {
    tlCarrier(7, "ACME HAULING");
    struct Case {
        std::string typed;
        bool lookup;
    };
    for (const Case& c : {Case{"0", true}, Case{"7", false}, Case{"99", true}}) {
        SCOPED_TRACE("carrier " + c.typed);
        // The same station serves the three cases, so the mode is set again before each run of the
        // form.
        st.REQUEST = Request::Add;
        keys.type(c.typed).key(keys::ENTER);
        if (c.lookup) {
            keys.then([&] { EXPECT_EQ(scr.depth(), 2) << "the carrier lookup" << picture(); }).key(keys::ENTER);
        }
        keys.then([&] {
                EXPECT_EQ(scr.depth(), 1);
                EXPECT_EQ(scr.field(), 3);
                EXPECT_EQ(st.TLD.TLCCODE.value(), 7);
                EXPECT_EQ(shownAt(5, 17, 5), "    7");
                EXPECT_EQ(st.REQUEST, Request::Add);
            })
            .key(keys::CTRL_ESC);
        UPDTLD(st);
    }
}

TEST_F(BaseFormTest, ProductIsLookedUpInTheLabels) {
    zor::testing::addRecord(st.labels, [&] { st.LAB.LABEL = "DRY GOODS"; });
    zor::testing::addRecord(st.labels, [&] { st.LAB.LABEL = "PAPER PRODUCTS"; });
    st.REQUEST = Request::Add;
    // Eighteen presses lead from field 2 to the product in field 20. Field 21, right after it, is
    // the save prompt.
    enters(18).type("DRY GOODS").key(keys::ENTER).then([&] {
        EXPECT_EQ(scr.depth(), 1) << "a known label";
        EXPECT_EQ(scr.field(), 21);
    });
    // Esc goes back from the prompt to the product. MACHINERY sorts between the two labels, so the
    // lookup's Enter is expected to pick PAPER PRODUCTS.
    keys.key(keys::ESC).type("MACHINERY").key(keys::ENTER).then([&] {
        EXPECT_EQ(scr.depth(), 2) << "the label lookup" << picture();
    });
    keys.key(keys::ENTER).then([&] {
        EXPECT_EQ(st.ACC.PRODUCT, "PAPER PRODUCTS");
        EXPECT_EQ(scr.field(), 21);
    });
    keys.key(keys::CTRL_ESC);
    UPDACCT(st);
}

}  // namespace
}  // namespace zor::basefiles::testing
