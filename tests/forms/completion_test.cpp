// Completion checks and the F10 replay: every remaining field's checks run before the save,
// a lookup that picks nothing stops the replay on its field, a range that refuses stops it
// with a beep; lookups by key open the lookup browse only for a value not on file.
#include <optional>
#include <string>

#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/lookup_checks.hpp"
#include "form_fixture.hpp"
#include "services/values/dates.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

constexpr std::int32_t TODAY = 82000;

// A lookup browse as the lookup contract sees it: called with the Lookup request, it either puts
// the chosen record into the buffer and sets Done, or leaves with Lookup.
struct Picker {
    // Lets a test tell a value found on file, which leaves this at 0, from one that opened the
    // browse.
    int calls = 0;
    std::optional<Request> requestSeen;
    std::string bufferSeen;                       // the lookup record's key text as the browse found it
    // May stay unset: proc then returns with the request as it found it, which counts as leaving
    // without a choice.
    std::function<bool(station::Station&)> pick;  // false: nothing picked

    // The returned procedure keeps a pointer to this Picker, so the Picker must stay alive and in
    // place until the form has returned. The key text is read before pick runs, because pick
    // overwrites the same record buffer.
    LookupProc proc(std::function<std::string(station::Station&)> keyText) {
        return [this, keyText](station::Station& st) {
            ++calls;
            requestSeen = st.REQUEST;
            bufferSeen = keyText(st);
            if (pick && pick(st)) st.REQUEST = Request::Done;
        };
    }
};

// Runs a trip-lease driver form on station a with scripted browses in place of real ones. A test
// puts records on file, calls startAdd, queues its keys and steps on a->keys and starts the form
// last, since the form consumes that queue until it returns.
class Completion : public TwoStations {
protected:
    void SetUp() override {
        dates::setTodaySource([] { return TODAY; });
    }
    // The today source outlives the fixture object, so the fixed day is taken out again before
    // another test runs.
    void TearDown() override { dates::setTodaySource({}); }

    station::Station& st() { return a->st; }

    void addTrailerType(std::string_view type) {
        zor::testing::addRecord(st().trailerTypes, [&] { st().TTY.TRLRTYPE = type; });
    }
    void addCarrier(int code) {
        zor::testing::addRecord(st().tlcarriers, [&] { st().TLC.TLCCODE = static_cast<std::int16_t>(code); });
    }

    // The page's checks point to these, so they are members that outlast the page driverPage
    // returns.
    Picker carriers, trailers;

    // A trip-lease driver page: carrier lookup, setup date, name, zip in a range, trailer lookup.
    FormPage driverPage() {
        using namespace screen;
        // The fields are bound to the station's own record buffer, so a value put into TLD after
        // the page is built still reaches the form.
        data::TlDriversRecord& d = st().TLD;
        FormPage p;
        p.file = &st().tldrivers;
        p.row = 2;
        p.col = 16;
        p.height = 10;
        p.width = 44;
        p.message = MessageLine{.row = 1, .col = 8};
        p.setupDate = bind(d.SETUPDATE);
        p.firstRow = 1;
        p.firstCol = 40;
        // The order matters: the F10 replay goes down this list, and the tests name fields by
        // number. The carrier is field 2, so the name is 4, the zip 5 and the trailer spec 6.
        p.fields = {
            {.decl = entry(3, 17, pic::number("####0"), bind(d.TLCCODE), "c1"),
             .label = "TL Carrier",
             .check = carrierLookup(carriers.proc([](station::Station& s) { return std::to_string(s.TLC.TLCCODE); }))},
            {.decl = entry(4, 17, pic::date(), bind(d.SETUPDATE), "act1"),
             .label = "Setup Date",
             .check = todayIfBlank()},
            {.decl = entry(5, 17, pic::text(25), bind(d.NAME)), .label = "Name"},
            {.decl = entry(6, 17, pic::zip(), bind(d.ZIP)), .label = "Zip", .check = inRange(0, 50000)},
            {.decl = entry(7, 17, pic::text(9), bind(d.TRLRSPEC), "help41"),
             .label = "Trailer Spec",
             .check = trailerLookup(trailers.proc([](station::Station& s) { return s.TTY.TRLRTYPE.str(); }))},
        };
        p.save = {.text = "CHECK WORK!  F10 TO SAVE.", .row = 9, .col = 4, .saveRow = 9, .saveCol = 29};
        return p;
    }

    void run() { runFormPage(st(), driverPage()); }

    void startAdd(int carrier, std::string_view spec) {
        // Clearing comes first, so anything else a test wants in the record, such as a zip, has to
        // be set after startAdd.
        st().tldrivers.clear();
        st().TLD.TLDCODE = 1;
        st().TLD.TLCCODE = static_cast<std::int16_t>(carrier);
        st().TLD.TRLRSPEC = spec;
        st().REQUEST = Request::Add;
    }
};

TEST_F(Completion, F10RunsEveryRemainingCheckAndSaves) {
    addCarrier(3);
    addTrailerType("REEFERS");
    startAdd(0, "REEFER");  // neither carrier 0 nor "REEFER" is on file
    carriers.pick = [](station::Station& s) {
        s.TLC.TLCCODE = 3;
        s.tlcarriers.get(data::TLC_CODEKEY);
        return true;
    };
    trailers.pick = [](station::Station& s) {
        s.TTY.TRLRTYPE = "REEFERS";
        s.trailerTypes.get(data::TTY_TYPEKEY);
        return true;
    };
    a->keys.key(keys::F10);
    run();
    EXPECT_EQ(st().REQUEST, Request::Done);
    EXPECT_EQ(carriers.calls, 1) << "carrier 0 is looked up too";
    EXPECT_EQ(carriers.requestSeen, Request::Lookup);
    EXPECT_EQ(trailers.calls, 1);
    // The type key is eight wide, so six letters come back with two blanks; TRLRSPEC below is nine
    // wide and pads REEFERS with two.
    EXPECT_EQ(trailers.bufferSeen, "REEFER  ") << "the lookup opens on the typed text";

    st().TLD.TLDCODE = 1;
    st().tldrivers.get(data::TLD_CODEKEY);
    ASSERT_EQ(st().tldrivers.error(), files::OK);
    EXPECT_EQ(st().TLD.TLCCODE, 3);
    EXPECT_EQ(st().TLD.TRLRSPEC.str(), "REEFERS  ") << "a picked code replaces the whole field";
    EXPECT_EQ(st().TLD.SETUPDATE, TODAY);
}

// The trailer browse has no pick set, so it returns with the request still at Lookup. The form has
// to put Add back itself and leave both the typed text and the file alone.
TEST_F(Completion, ReplayStopsOnALookupThatPicksNothing) {
    addCarrier(3);
    startAdd(3, "TANKER");
    a->keys.key(keys::F10)
        .then([&] {
            EXPECT_EQ(a->scr.nextField(), 6) << "the cursor stays on the trailer field";
            EXPECT_EQ(st().REQUEST, Request::Add) << "the request code is restored";
            // Screen position: window row 2 plus field row 7 less 1 is 8, and column 16 plus 17
            // less 1 is 32.
            EXPECT_EQ(a->keys.text(8, 32, 9), "TANKER   ") << "the typed value stays";
            EXPECT_EQ(st().tldrivers.records(), 0);
        })
        .key(keys::CTRL_ESC);
    run();
    EXPECT_EQ(trailers.calls, 1);
    EXPECT_EQ(carriers.calls, 0) << "carrier 3 is on file";
    EXPECT_EQ(st().REQUEST, Request::Add);
}

// A zip of 60000 is above the limit of 50000 and stops the replay on field 5. Typing exactly 50000
// passes, so the limit belongs to the range, and the second F10 goes on from there to the save.
TEST_F(Completion, ReplayStopsOnARangeThatRefuses) {
    addCarrier(3);
    startAdd(3, "");
    st().TLD.ZIP = 60000;
    a->keys.key(keys::F10)
        .then([&] {
            EXPECT_EQ(a->scr.nextField(), 5);
            EXPECT_EQ(a->keys.beeps(), 1);
        })
        .type("50000")
        .key(keys::F10);
    run();
    EXPECT_EQ(st().REQUEST, Request::Done);
    EXPECT_EQ(trailers.calls, 0) << "a blank trailer spec is not looked up";
}

TEST_F(Completion, RangeRefusesAlsoWhenTheFieldIsLeftBackwards) {
    addCarrier(3);
    startAdd(3, "");
    // Three Enters complete carrier, date and name, from field 2 to 5. 99999 is out of range, so
    // Esc must not get back to field 4.
    a->keys.keys({keys::ENTER, keys::ENTER, keys::ENTER})
        .type("99999")
        .key(keys::ESC)
        .then([&] {
            EXPECT_EQ(a->scr.nextField(), 5);
            EXPECT_EQ(a->keys.beeps(), 1);
        })
        .key(keys::CTRL_ESC);
    run();
}

// The spec is nine characters and the type key eight: FLATBEDXL is sought as FLATBEDX and found.
// No browse opens, so the ninth letter is kept and not overwritten by the key.
TEST_F(Completion, TrailerSpecIsLookedUpByItsFirstEightCharacters) {
    addCarrier(3);
    addTrailerType("FLATBEDX");
    startAdd(3, "FLATBEDXL");
    a->keys.key(keys::F10);
    run();
    EXPECT_EQ(st().REQUEST, Request::Done);
    EXPECT_EQ(trailers.calls, 0);
    EXPECT_EQ(st().TLD.TRLRSPEC.str(), "FLATBEDXL");
}

TEST_F(Completion, SetupDateIsTodayOnOpeningAndWhenClearedOnThePage) {
    addCarrier(3);
    startAdd(3, "");
    a->keys.then([&] { EXPECT_EQ(st().TLD.SETUPDATE, TODAY); })
        .key(keys::ENTER)
        .type("0")  // no date
        .key(keys::ENTER)
        .then([&] { EXPECT_EQ(st().TLD.SETUPDATE, TODAY); })
        .key(keys::CTRL_ESC);
    run();
}

TEST_F(Completion, ChangeWithAnOldSetupDateKeepsIt) {
    addCarrier(3);
    startAdd(3, "");
    st().TLD.SETUPDATE = 70000;
    const auto pos = zor::testing::addRecord(st().tldrivers, [&] {
        st().TLD.TLDCODE = 1;
        st().TLD.TLCCODE = 3;
        st().TLD.SETUPDATE = 70000;
    });
    // Brings the stored record back into the buffer the form works on; its date is not blank, so
    // the replayed check leaves it.
    st().tldrivers.getAt(pos);
    st().REQUEST = Request::Change;
    a->keys.key(keys::F10);
    run();
    EXPECT_EQ(st().REQUEST, Request::Done);
    EXPECT_EQ(st().TLD.SETUPDATE, 70000);
}

// Agent code 0 means no agent; an account of 0 is accepted only where the form says so.
struct ZeroCase {
    const char* name;
    // Takes the browse and returns the check, because the Picker that counts the calls exists only
    // while the test runs.
    std::function<Check(LookupProc)> check;
    bool opens;
};

class ZeroCodes : public Completion, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroCodes, LookupOrNot) {
    Picker picker;
    using namespace screen;
    FormPage p = driverPage();
    // One field with the check under test replaces the whole list, so no other field's check can
    // open a browse or stop the form.
    p.fields = {{.decl = entry(3, 17, pic::number("####0"), bind(st().TLD.TLCCODE)),
                 .check = GetParam().check(picker.proc([](station::Station&) { return std::string(); }))}};
    startAdd(0, "");
    a->keys.key(keys::ENTER).key(keys::CTRL_ESC);
    runFormPage(st(), p);
    EXPECT_EQ(picker.calls, GetParam().opens ? 1 : 0);
}

// The shipper and consignee cases share accountLookup; its second argument alone decides whether
// account 0 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Lookups, ZeroCodes,
    ::testing::Values(
        ZeroCase{"AgentZeroIsNoAgent", [](LookupProc l) { return agentLookup(std::move(l)); }, false},
        ZeroCase{"CarrierZeroIsLookedUp", [](LookupProc l) { return carrierLookup(std::move(l)); }, true},
        ZeroCase{"ShipperZeroIsLookedUp", [](LookupProc l) { return accountLookup(std::move(l), false); }, true},
        ZeroCase{"ConsigneeZeroIsAccepted", [](LookupProc l) { return accountLookup(std::move(l), true); }, false}),
    [](const auto& p) { return std::string(p.param.name); });

// F8 on the rate form: the calculator opens over any field and the form goes on unchanged.
TEST_F(Completion, PageKeyRunsOverAnyFieldAndComesBackToIt) {
    addCarrier(3);
    FormPage p = driverPage();
    std::string nameSeen;
    std::optional<Request> requestSeen;
    // Notes the request before changing it, so the test can show both that the procedure is called
    // with Add and that the form restores it.
    p.keys = {{screen::keys::F8, [&](station::Station& s) {
                   nameSeen = s.TLD.NAME.trimmed();
                   requestSeen = s.REQUEST;
                   s.REQUEST = Request::Lookup;  // what the called procedure does with it is its own
               }}};
    startAdd(3, "");
    // Two Enters reach the name, field 4. No Enter follows the text, so F8 itself must bring it
    // into the record.
    a->keys.keys({keys::ENTER, keys::ENTER})
        .type("HALF TYPED")
        .key(keys::F8)
        .then([&] {
            EXPECT_EQ(a->scr.nextField(), 4);
            EXPECT_EQ(st().REQUEST, Request::Add);
        })
        .key(keys::F10);
    runFormPage(st(), p);
    EXPECT_EQ(nameSeen, "HALF TYPED") << "the field's screen value is in its variable";
    EXPECT_EQ(requestSeen, Request::Add);
    EXPECT_EQ(st().REQUEST, Request::Done);
}

TEST_F(Completion, LabelLookupCopiesThePickedLabel) {
    zor::testing::addRecord(st().labels, [&] { st().LAB.LABEL = "STEEL COILS"; });
    Picker labels;
    labels.pick = [](station::Station& s) {
        s.LAB.LABEL = "STEEL COILS";
        s.labels.get(data::LAB_LABELKEY);
        return true;
    };
    using namespace screen;
    FormPage p = driverPage();
    p.fields = {{.decl = entry(3, 17, pic::text(25), bind(st().TLD.NAME)),
                 .check = labelLookup(labels.proc([](station::Station& s) { return s.LAB.LABEL.trimmed(); }))}};
    startAdd(0, "");
    st().TLD.NAME = "STEEL";
    // STEEL is not on file, so the first Enter opens the browse, and the picked label goes into
    // NAME.
    a->keys.key(keys::ENTER)
        .then([&] { EXPECT_EQ(a->keys.text(4, 32, 11), "STEEL COILS") << picture(*a); })
        .key(keys::ENTER)  // found now: no second lookup
        .key(keys::CTRL_ESC);
    runFormPage(st(), p);
    EXPECT_EQ(labels.calls, 1);
    EXPECT_EQ(labels.bufferSeen, "STEEL");
}

}  // namespace
}  // namespace zor::basefiles::testing
