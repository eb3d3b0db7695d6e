// The rate form: the destination from the consignee, the warnings of a blank destination,
// the ranges of the fuel surcharge and the miles, the origin shown from the shipper, and F8
// opening the calculator in the middle of a change.
#include "rates_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// Runs UPDRATE on a stored rate opened for a change, with the keys queued beforehand and the
// checks placed among them by then(). change() adds the record, reads it back and sets the
// request; the tests then queue their keys, call UPDRATE and look at st.REQUEST, which is Done
// after a save and still Change when the form stopped on a field. Saved values are checked by
// reading the record again. The tests share accounts 1 and 2, so other account numbers serve as
// ones not on file.
class RateForm : public RatesTest {
protected:
    std::int32_t pos = 0;

    void SetUp() override {
        account(1, "ACME FREIGHT", "DES MOINES", "IA");
        account(2, "OMAHA STEEL", "OMAHA", "NE");
    }
    // A rate of shipper 1 opened for a change.
    void change(const RateFields& r, const std::function<void()>& more = {}) {
        // The position is kept so that a test can read the same record again after the form has
        // finished.
        pos = zor::testing::addRecord(st.rates, [&] {
            st.RAT.RCODE = r.code;
            st.RAT.SHIPACCT = static_cast<std::int16_t>(r.ship);
            st.RAT.CONSACCT = static_cast<std::int16_t>(r.cons);
            st.RAT.DESTCITY = r.city;
            st.RAT.DESTST = r.state;
            // Extra fields are set in the same fill as the others, so that they are part of the
            // record readRate loads next.
            if (more) more();
        });
        // The form works on the record in the rate buffer, so the new record is read back before
        // the request is set.
        readRate(pos);
        st.REQUEST = Request::Change;
    }
    // Starting on the shipper, field 2, n accepted Enters bring the cursor to field 2 + n: three
    // reach the state, field 5, and seven the miles, field 9. A field that refuses its value
    // breaks this count.
    void enters(int n) {
        for (int i = 0; i < n; ++i) keys.key(keys::ENTER);
    }
};

TEST_F(RateForm, ShowsTheRateAndTheOriginFromTheShipper) {
    change({.code = 10012, .ship = 1, .city = "CHICAGO", .state = "IL"});
    keys.then([&] {
        EXPECT_EQ(form(2, 16, 14), "RATE FILE FORM") << picture();
        EXPECT_EQ(form(4, 4, 5), "RCODE");
        EXPECT_EQ(form(4, 16, 6), " 10012");
        EXPECT_EQ(form(4, 24, 17), "<F8> = CALCULATOR");
        // The rate record holds no origin; this city comes from account 1, the shipper set by
        // SetUp.
        EXPECT_EQ(form(7, 16, 20), "DES MOINES          ");
        EXPECT_EQ(form(7, 37, 3), ":IA");
        EXPECT_EQ(form(8, 16, 7), "CHICAGO");
        EXPECT_EQ(form(10, 4, 7), "(Basic)");
        EXPECT_EQ(form(19, 17, 5), "L500:");
        EXPECT_EQ(form(21, 4, 24), "CHECK WORK.  F10 TO SAVE");
        EXPECT_EQ(attrAt(FORM_WINDOW, 5, 4), 0x31);
        EXPECT_EQ(attrAt(FORM_WINDOW, 11, 24), 0x31);
    });
    keys.key(keys::CTRL_ESC);
    UPDRATE(st);
}

TEST_F(RateForm, OriginIsBlankWhenTheShipperIsNotOnFile) {
    // Account 7 is not among those SetUp adds, so the lookup for the origin finds nothing.
    change({.code = 10012, .ship = 7});
    keys.then([&] {
        EXPECT_EQ(form(7, 16, 20), std::string(20, ' ')) << picture();
        EXPECT_EQ(form(7, 38, 2), "  ");
    });
    keys.key(keys::CTRL_ESC);
    UPDRATE(st);
}

TEST_F(RateForm, AConsigneesCityAndStateReplaceWhatWasTyped) {
    change({.code = 10012, .ship = 1});
    keys.key(keys::ENTER).type("2").key(keys::ENTER);  // shipper, consignee 2
    keys.type("CHICAGO").key(keys::ENTER);
    // Leaving the city is what puts the consignee's city in place of the typed one; the state is
    // replaced in the same way when its own field is left.
    keys.then([&] { EXPECT_EQ(form(8, 16, 20), "OMAHA               ") << picture(); });
    keys.type("IL").key(keys::ENTER);
    keys.then([&] {
        EXPECT_EQ(form(8, 38, 2), "NE") << picture();
        // The beeps belong to the warnings of a blank destination, and here both fields were
        // filled.
        EXPECT_EQ(keys.beeps(), 0);
    });
    keys.key(keys::F10);
    UPDRATE(st);
    EXPECT_EQ(st.REQUEST, Request::Done);
    // Read again from the file: the buffer could hold the right values even if nothing had been
    // written.
    readRate(pos);
    EXPECT_EQ(st.RAT.CONSACCT.value(), 2);
    EXPECT_EQ(st.RAT.DESTCITY, "OMAHA");
    EXPECT_EQ(st.RAT.DESTST, "NE");
}

// Another station removes the consignee while the form is on the destination: what the
// accounts buffer happens to hold (the shipper's account) must not become the destination.
TEST_F(RateForm, AConsigneeGoneMeanwhileLeavesTheTypedDestination) {
    change({.code = 10012, .ship = 1});
    keys.key(keys::ENTER).type("2").key(keys::ENTER);
    keys.then([&] {
        // A second station on the same directory deletes account 2 while the form waits for its
        // next key, after the consignee was accepted and before the city is checked.
        HeadlessStation other{dir};
        other.st.ACC.ACCTCODE = 2;
        other.st.accounts.hold();
        other.st.accounts.get(data::ACC_CODEKEY);
        // A failed ASSERT returns from this callback only; the form still goes on with the
        // remaining keys.
        ASSERT_EQ(other.st.accounts.error(), files::OK);
        other.st.accounts.del();
        ASSERT_EQ(other.st.accounts.error(), files::OK);
    });
    keys.type("CHICAGO").key(keys::ENTER);
    // DES MOINES in these cells would mean that the shipper's account, left in the buffer, had
    // been taken for the consignee.
    keys.then([&] { EXPECT_EQ(form(8, 16, 20), "CHICAGO             ") << picture(); });
    keys.key(keys::ENTER);  // a blank state: the warning, as without a consignee
    keys.then([&] {
        EXPECT_EQ(message(), ENTER_STATE_TEXT) << picture();
        EXPECT_EQ(form(8, 38, 2), "  ");
    });
    keys.key(keys::CTRL_ESC);
    UPDRATE(st);
}

TEST_F(RateForm, NoConsigneeAndABlankDestinationWarnsAndMovesOn) {
    change({.code = 10012, .ship = 1});
    enters(3);  // shipper, consignee 0, blank city
    keys.then([&] {
        EXPECT_EQ(keys.beeps(), 1);
        EXPECT_EQ(message(), ENTER_CITY_TEXT) << picture();
        // A blank city is a warning and not a refusal: the cursor leaves field 4 although nothing
        // was typed there.
        EXPECT_EQ(currentField(), 5) << "the cursor moves on to the state";
    });
    keys.key(keys::ENTER);
    keys.then([&] {
        EXPECT_EQ(keys.beeps(), 2);
        EXPECT_EQ(message(), ENTER_STATE_TEXT) << picture();
        EXPECT_EQ(currentField(), 6);
    });
    keys.key(keys::ENTER);
    keys.then([&] { EXPECT_EQ(message(), "Record will be Changed") << "the warning lasts one field"; });
    keys.key(keys::CTRL_ESC);
    UPDRATE(st);
}

TEST_F(RateForm, ATypedDestinationWithoutConsigneeIsKept) {
    change({.code = 10012, .ship = 1});
    keys.key(keys::ENTER).key(keys::ENTER).type("CHICAGO").key(keys::ENTER).type("IL").key(keys::F10);
    UPDRATE(st);
    // Consignee 0 stands for none, so typed text is neither replaced nor warned about.
    EXPECT_EQ(keys.beeps(), 0);
    readRate(pos);
    EXPECT_EQ(st.RAT.DESTCITY, "CHICAGO");
    EXPECT_EQ(st.RAT.DESTST, "IL");
}

// The entries cannot take 1.00 or 10000; a rate file written elsewhere can hold them.
struct RangeCase {
    const char* what;
    // Hundredths, so that 99 is stored as 0.99, the highest value accepted, and 100 as 1.00, the
    // first one refused.
    int fsurCents;
    int miles;
    int stopsOn;  // the field the check keeps the cursor on; 0: both accepted
};
inline void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.what; }

class RateRanges : public RateForm, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RateRanges, FuelSurchargeAndMilesOutsideTheirRangeKeepTheCursor) {
    const RangeCase& c = GetParam();
    change({.code = 10012, .ship = 1, .city = "CHICAGO", .state = "IL"}, [&] {
        st.RAT.FSUR = Decimal::fromUnits(c.fsurCents, 2);
        st.RAT.MILES = static_cast<std::int16_t>(c.miles);
    });
    keys.key(keys::F10);  // every field's check, from the shipper on
    // Only a refused value leaves the form open and in need of Ctrl-Esc. When both are accepted
    // F10 has already ended it, and a further key would never be read.
    if (c.stopsOn) {
        keys.then([&] {
            EXPECT_EQ(currentField(), c.stopsOn) << picture();
            EXPECT_EQ(keys.beeps(), 1);
        });
        keys.key(keys::CTRL_ESC);
    }
    UPDRATE(st);
    // The request turns to Done on a save alone; leaving after a refusal keeps it at Change.
    EXPECT_EQ(st.REQUEST, c.stopsOn ? Request::Change : Request::Done);
}

// Each refused case breaks one limit, so the field number tells which check stopped F10. Miles
// 10000 with a surcharge of 0.99 stops on field 9, which also shows that field 8 was passed.
INSTANTIATE_TEST_SUITE_P(Bounds, RateRanges,
                         ::testing::Values(RangeCase{"both at their highest", 99, 9999, 0},
                                           RangeCase{"both zero", 0, 0, 0},
                                           RangeCase{"fuel surcharge 1.00", 100, 9999, 8},
                                           RangeCase{"miles 10000", 99, 10000, 9},
                                           RangeCase{"negative miles", 0, -1, 9}),
                         [](const auto& p) { return testName(p.param.what); });

TEST_F(RateForm, TypedHighestFuelSurchargeAndMilesAreSaved) {
    change({.code = 10012, .ship = 1, .city = "CHICAGO", .state = "IL"});
    enters(6);  // to the fuel surcharge
    keys.type(".99").key(keys::ENTER).type("9999").key(keys::ENTER);
    // Field 10 is the one after the miles, so the cursor being there means that both highest
    // values were accepted.
    keys.then([&] { EXPECT_EQ(currentField(), 10) << picture(); });
    keys.key(keys::F10);
    UPDRATE(st);
    ASSERT_EQ(st.REQUEST, Request::Done);
    readRate(pos);
    EXPECT_EQ(st.RAT.FSUR.value(), Decimal::fromUnits(99, 2));
    EXPECT_EQ(st.RAT.MILES.value(), 9999);
}

TEST_F(RateForm, F8InTheMiddleOfAChangeOpensTheCalculatorAndComesBackUnchanged) {
    change({.code = 10012, .ship = 1, .city = "CHICAGO", .state = "IL"},
           [&] { st.RAT.R10M = Decimal::fromUnits(1000, 2); });
    enters(7);  // to the miles
    keys.type("437");
    // Filled by one callback and compared in a later one, so it must live outside both and outlast
    // the UPDRATE call that runs them.
    std::string before;
    keys.then([&] { before = keys.dump(); });
    keys.key(keys::F8);
    keys.then([&] {
        EXPECT_EQ(calc(2, 15, 15), "RATE CALCULATOR") << picture();
        // No Enter followed the 437: F8 itself has to store the entry before the calculator opens,
        // or the old miles would show.
        EXPECT_EQ(calc(7, 27, 5), "  437") << "the miles being typed are on the record";
        EXPECT_EQ(calc(5, 8, 7), " $10.00");
    });
    // Ctrl-Esc closes the calculator alone; the form then goes on reading the keys that follow.
    keys.type("9500").key(keys::ENTER).key(keys::CTRL_ESC);
    keys.then([&] {
        EXPECT_EQ(keys.dump(), before) << "the form shows as it was";
        EXPECT_EQ(currentField(), 9);
        EXPECT_EQ(message(), "Record will be Changed");
    });
    keys.key(keys::F10);
    UPDRATE(st);
    ASSERT_EQ(st.REQUEST, Request::Done);
    // The calculator's entries live on the station, so they outlast both the calculator and the
    // form.
    EXPECT_EQ(st.CALC.CALCWEIGHT, 9500);
    EXPECT_EQ(st.rates.records(), 1) << "still a change: no record added";
    readRate(pos);
    EXPECT_EQ(st.RAT.MILES.value(), 437);
    EXPECT_EQ(st.RAT.DESTCITY, "CHICAGO");
    EXPECT_EQ(st.RAT.R10M.value(), Decimal::fromUnits(1000, 2));
}

TEST_F(RateForm, AConsigneeNotOnFileOpensTheLookupAndStaysWithoutAPick) {
    change({.code = 10012, .ship = 1});
    keys.key(keys::ENTER).type("55").key(keys::ENTER);
    keys.then([&] { EXPECT_NE(keys.row(6).find("ACCOUNTS LOOKUP"), std::string::npos) << picture(); });
    keys.key(keys::ESC);  // nothing picked
    // Closing the lookup without a pick returns to the consignee, field 3, with the refused 55
    // still in it, so the cursor cannot move on.
    keys.then([&] {
        EXPECT_EQ(currentField(), 3) << picture();
        EXPECT_EQ(form(6, 16, 5), "   55");
        EXPECT_EQ(st.REQUEST, Request::Change) << "the form keeps its mode";
    });
    keys.key(keys::CTRL_ESC);
    UPDRATE(st);
}

TEST_F(RateForm, AShipperNotOnFileIsPickedFromTheLookup) {
    change({.code = 10012, .ship = 1, .city = "CHICAGO", .state = "IL"});
    keys.type("0").key(keys::ENTER);  // 0 is no account: the lookup opens
    keys.then([&] { EXPECT_NE(keys.row(6).find("ACCOUNTS LOOKUP"), std::string::npos) << picture(); });
    keys.key(keys::CTRL_PGUP).key(keys::DOWN).key(keys::ENTER);  // OMAHA STEEL, second by name
    keys.then([&] {
        EXPECT_EQ(form(5, 16, 5), "    2") << picture();
        EXPECT_EQ(form(7, 16, 5), "OMAHA") << "the origin follows the shipper";
    });
    // The typed 0 has been replaced by the picked 2 at this point, so F10 passes the shipper's
    // check and saves.
    keys.key(keys::F10);
    UPDRATE(st);
    readRate(pos);
    EXPECT_EQ(st.RAT.SHIPACCT.value(), 2);
}

}  // namespace
}  // namespace zor::basefiles::testing
