// The freight-bill browse and form: PRO numbers, the field checks, pay typed as a
// percentage, the revenue, pay and margin on the screen, the unused order fields kept, the
// companion saved with its order, billed orders and F8 rating.
#include <algorithm>

#include "basefiles/browse_engine.hpp"
#include "billing/order_browse.hpp"
#include "billing/order_rating.hpp"
#include "billing_fixture.hpp"

namespace zor::billing::testing {
namespace {

using data::OrdersRecord;

// The bytes of the order fields this system does not use (F02, F05, ...).
std::string unusedBytes(const OrdersRecord& o) {
    // Fields are chosen by name, three characters beginning with F, and their bytes are joined in
    // the order of the field table. Two results can be compared directly, since both follow the
    // same table.
    std::string out;
    const auto* image = reinterpret_cast<const char*>(&o);
    for (const auto& f : data::ORDERS.fields)
        if (f.name.size() == 3 && f.name[0] == 'F') out.append(image + f.offset, f.size);
    return out;
}

// The tests queue keys and checks first and then call the program, which plays them. SHOWORD
// starts at the browse, UPDORD at page 1 of the form and ORD2 at page 2. A check that
// keys.pending() is 0 proves that the whole script was used.
class OrderForm : public BillingTest {};

// clang-format off
TEST_F(OrderForm, ANewOrderTakesTheNextProNumberAndIsSavedWithItsCompanion) {
    // The order file is empty at this point, so Ins has no highest number to follow and the first
    // order becomes 100001.
    keys.key(keys::INS);
    // page 1: book date (today), pick-up, delivery, shipper, consignee, bill-to (the shipper)
    keys.key(keys::ENTER).key(keys::ENTER).key(keys::ENTER).type("1").key(keys::ENTER).type("2").key(keys::ENTER)
        .key(keys::ENTER);
    // The number is on the screen while page 1 is still being filled in, before the form is saved.
    keys.then([&] { EXPECT_EQ(shownAt(4, 19, 6), "100001") << picture(); });
    // commodity and trailer blank, weight, pieces, miles, BOL, PO, notes, then the save prompt
    keys.key(keys::ENTER).key(keys::ENTER).type("42000").key(keys::ENTER).type("12").key(keys::ENTER)
        .type("350").key(keys::ENTER).type("BOL 77").key(keys::ENTER).type("PO-1").key(keys::ENTER)
        .type("CALL AHEAD").key(keys::ENTER).key(keys::ENTER);
    // page 2: no rated charge, line haul 1200, no extras, the total follows, ready, driver 7 at 28%
    keys.key(keys::ENTER).type("1200").key(keys::ENTER).key(keys::ENTER).key(keys::ENTER).type("YES")
        .key(keys::ENTER).type("7").key(keys::ENTER).type("28%").key(keys::ENTER).key(keys::F10);
    // F10 has saved the form and returned to the browse, which needs its own Esc to end.
    keys.key(keys::ESC);
    SHOWORD(st);
    EXPECT_EQ(keys.pending(), 0u);

    const auto s = saved(100001);
    ASSERT_TRUE(s.order);
    ASSERT_TRUE(s.extras) << "the companion is saved with its order";
    const OrdersRecord& o = *s.order;
    EXPECT_EQ(o.BOOKDATE.value(), TODAY);
    EXPECT_EQ(o.SHIPACCT.value(), 1);
    EXPECT_EQ(o.CONSACCT.value(), 2);
    EXPECT_EQ(o.BILLACCT.value(), 1) << "the bill-to party defaults to the shipper";
    EXPECT_EQ(o.REV2.value(), Decimal(1200));
    EXPECT_EQ(o.TOTALBILL.value(), Decimal(1200));
    EXPECT_EQ(o.READYBILL, "YES");
    EXPECT_EQ(o.DRVCODE.value(), 7);
    // 28% of the 1200 total is 336.00, written here as 33600 units with two decimals.
    EXPECT_EQ(o.DRVGROSS.value(), Decimal::fromUnits(33600, 2));
    EXPECT_EQ(o.BILLDATE.value(), 0);
    // A cleared buffer gives the reference for empty fields, so the test need not know how each
    // field type stores a blank.
    OrdersRecord blank;
    st.orders.clear();
    blank = st.ORD;
    EXPECT_EQ(unusedBytes(o), unusedBytes(blank)) << "an order added here has its unused fields empty";
    EXPECT_EQ(s.extras->WEIGHT.value(), 42000);
    EXPECT_EQ(s.extras->PIECES.value(), 12);
    EXPECT_EQ(s.extras->MILES.value(), 350);
    EXPECT_EQ(s.extras->BOLNUM, "BOL 77");
    EXPECT_EQ(s.extras->PONUM, "PO-1");
    EXPECT_EQ(s.extras->NOTES, "CALL AHEAD");
}
// clang-format on

TEST_F(OrderForm, ProNumbersFollowTheHighestAndTwoStationsGetDifferentOnes) {
    // Two stations share one data directory but have separate buffers. Both ask for a number
    // before either fills in its order, which is when a clash would occur.
    HeadlessStation other(dir);
    basefiles::Browse here(st, SHOWORD_BROWSE()), there(other.st, SHOWORD_BROWSE());
    ASSERT_TRUE(here.addWithNextNumber());
    ASSERT_TRUE(there.addWithNextNumber());
    std::vector<std::int32_t> numbers = {st.ORD.PRONUM.value(), other.st.ORD.PRONUM.value()};
    // Sorted because the rule is that the numbers differ, not which station gets which.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{100001, 100002}));

    // The next number comes from the highest order on file, even one written by an outside
    // program: 250000 leads to 250001, not 100003.
    outsideOrder(250000);
    ASSERT_TRUE(here.addWithNextNumber());
    EXPECT_EQ(st.ORD.PRONUM.value(), 250001);
}

// Each case: an order of an outside program opened for a change, one field typed over.
struct CheckCase {
    const char* what;
    // Chooses the entry point: ORD2 when true, UPDORD when false. The field number counts within
    // that page.
    bool secondPage;
    int field;
    const char* typed;
    const char* message;  // nullptr: refused with a beep only
};

TEST_F(OrderForm, FieldChecksRefuseWhatCannotBeAndKeepTheCursorThere) {
    // TODAY is 06/30/25 here, so outsideOrder books on 06/27 and picks up on 06/28, and both dates
    // typed fall too early. The order has no payees, so the driver pay of 100 has nobody to go to.
    // The agent code is 0 too, yet the message expected for "12x%" is about the unreadable amount,
    // so that check has to speak first.
    const CheckCase cases[] = {
        {"pick-up before booking", false, PICKUP, "06/01/25", PICKUP_BEFORE_BOOKED_TEXT},
        {"delivery before pick-up", false, DELIVERY, "06/20/25", DELIVERY_BEFORE_PICKUP_TEXT},
        {"a shipper not on file opens the lookup", false, SHIPPER, "99", nullptr},
        {"ready is YES or NO", true, READY, "MAY", nullptr},
        {"pay without a payee", true, DRIVERPAY, "100", PAY_WITHOUT_PAYEE_TEXT},
        {"pay that is no amount", true, AGENTPAY, "12x%", PAY_NOT_READ_TEXT},
    };
    // One order serves all the cases, since none of them saves anything.
    outsideOrder(100010);
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the order again discards what the previous case typed into the buffer.
        openOrder(100010, station::Request::Change);
        // Cleared so that a message left by the previous case cannot satisfy this one.
        st.MESSAGE.clear();
        // The beep count runs on through the test, so each case compares with its own starting
        // value.
        const int beeps = keys.beeps();
        to(2, c.field).type(c.typed).key(keys::ENTER);
        if (c.field == SHIPPER) keys.key(keys::ESC);  // leaves the lookup without a pick
        keys.then([&] {
                EXPECT_EQ(scr.field(), c.field) << picture();
                if (c.message) {
                    EXPECT_NE(st.MESSAGE.find(c.message), std::string::npos) << st.MESSAGE;
                }
                // The unknown shipper is answered with a lookup window, so no beep is demanded
                // there.
                if (c.field != SHIPPER) {
                    EXPECT_GT(keys.beeps(), beeps);
                }
            })
            .key(keys::CTRL_ESC);
        // CheckCase fields are reached by counting Enters from field 2, so the page has to be
        // opened directly for the count to hold.
        c.secondPage ? ORD2(st) : UPDORD(st);
        EXPECT_NE(st.REQUEST, station::Request::Done) << "nothing saved";
    }
}

TEST_F(OrderForm, PayAsAPercentageAndTheMarginShowAsTheyAreTyped) {
    outsideOrder(100010);  // charges 50 + 900
    openOrder(100010, station::Request::Change);
    // The payee goes in before the pay, because pay without a payee is refused. 10% of the 950 in
    // charges is 95.00.
    to(2, DRIVER).type("7").key(keys::ENTER).type("10%").key(keys::ENTER);
    // Enter on the driver's pay has moved the cursor to the field after it, so the count to AGENT
    // starts at DRIVERPAY + 1.
    to(DRIVERPAY + 1, AGENT).type("4").key(keys::ENTER).type("19").key(keys::ENTER);
    keys.then([&] {
            EXPECT_EQ(st.ORD.DRVGROSS.value(), Decimal::fromUnits(9500, 2));
            EXPECT_EQ(shownAt(10, 26, 11), "95.00      ") << "the percentage became the amount";
            EXPECT_EQ(st.ORD.AGTGROSS.value(), Decimal(19));
            // The summary lines follow from each other: revenue 950.00, pay 95.00 + 19.00 =
            // 114.00, margin 950.00 - 114.00 = 836.00, and 836 / 950 = 88.0 %.
            EXPECT_NE(shownAt(17, 19, 14).find("950.00"), std::string::npos) << picture();
            EXPECT_NE(shownAt(18, 19, 14).find("114.00"), std::string::npos);
            EXPECT_NE(shownAt(19, 19, 14).find("836.00"), std::string::npos);
            EXPECT_NE(shownAt(19, 35, 8).find("88.0 %"), std::string::npos);
            EXPECT_EQ(shownAt(10, 39, 12), "HANSEN, ERIK");
        })
        .key(keys::F10);
    ORD2(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.REQUEST, station::Request::Done);
    const auto s = saved(100010);
    ASSERT_TRUE(s.order);
    // The amount is what is stored, not the percentage that was typed.
    EXPECT_EQ(s.order->DRVGROSS.value(), Decimal::fromUnits(9500, 2));
}

TEST_F(OrderForm, AChangeKeepsTheUnusedFieldsByteForByte) {
    // The seed shifts the byte pattern, so the unused fields hold recognisable data that a
    // careless save would blank.
    outsideOrder(100010, 5);
    const OrdersRecord before = *saved(100010).order;
    ASSERT_FALSE(saved(100010).extras) << "an outside order has no companion";
    openOrder(100010, station::Request::Change);
    // 06/26/25 is TODAY - 4, still ahead of the pick-up date, so the date check lets it pass. F10
    // here goes on to page 2, where the field count starts again at 2.
    keys.type("06/26/25").key(keys::ENTER).key(keys::F10);     // page 1: a new book date, then saved
    to(2, EXTRAS).type("25").key(keys::ENTER).key(keys::F10);  // page 2: an extra charge
    UPDORD(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.REQUEST, station::Request::Done);

    // The expected image is the old one with three fields replaced. Any other byte that differs,
    // unused fields included, fails the comparison. The total is 950 + 25 = 975.
    OrdersRecord expected = before;
    expected.BOOKDATE = TODAY - 4;
    expected.REV3 = Decimal(25);
    expected.TOTALBILL = Decimal(975);  // it was the sum of the charges, and stays so
    const auto s = saved(100010);
    ASSERT_TRUE(s.order);
    EXPECT_EQ(std::memcmp(&*s.order, &expected, sizeof expected), 0) << "the whole record image";
    ASSERT_TRUE(s.extras) << "saving the order gave it its companion";
    EXPECT_EQ(s.extras->PRONUM.value(), 100010);
}

TEST_F(OrderForm, DeletingAnOrderDeletesItsCompanionWithIt) {
    outsideOrder(100010);
    zor::testing::addRecord(st.orderExtras, [&] {
        st.ORX.PRONUM = 100010;
        st.ORX.WEIGHT = 1000;
    });
    // The request set here decides what UPDORD does: with Delete it asks for confirmation, and
    // Enter agrees.
    openOrder(100010, station::Request::Delete);
    keys.then([&] { EXPECT_NE(keys.dump().find(basefiles::DELETE_TEXT), std::string::npos) << picture(); })
        .key(keys::ENTER);
    UPDORD(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.REQUEST, station::Request::Done);
    const auto s = saved(100010);
    EXPECT_FALSE(s.order);
    EXPECT_FALSE(s.extras) << "the companion goes with its order";
}

TEST_F(OrderForm, ABilledOrderIsNotDeletedAndItsChargesChangeOnlyWhenConfirmed) {
    outsideOrder(100010);
    // Opened just to load the buffer, so that a bill date can be put on the order. Both halves of
    // the test depend on it being billed.
    openOrder(100010, station::Request::Change);
    st.ORD.BILLDATE = TODAY - 1;
    st.orders.put();

    openOrder(100010, station::Request::Delete);
    // This window is a refusal, not a question: Enter closes it, the request stays Delete and the
    // order stays on file.
    keys.then([&] { EXPECT_NE(keys.dump().find(BILLED_DELETE_TEXT), std::string::npos); }).key(keys::ENTER);
    UPDORD(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.REQUEST, station::Request::Delete) << "not done";
    EXPECT_TRUE(saved(100010).order);

    openOrder(100010, station::Request::Change);
    // The question comes as soon as the changed charge is left with Enter, not at the save.
    to(2, LINEHAUL).type("1000").key(keys::ENTER);
    keys.then([&] { EXPECT_NE(keys.dump().find("ORDER IS BILLED - CHANGE ANYWAY? Y/N"), std::string::npos); }).key('N');
    // clang-format off
    keys.then([&] {
            // Answering N restores 900 and keeps the cursor on the charge, so the same amount can
            // be typed again and this time confirmed with Y.
            EXPECT_EQ(scr.field(), LINEHAUL);
            EXPECT_EQ(st.ORD.REV2.value(), Decimal(900)) << "put back";
        })
        .type("1000").key(keys::ENTER).key('Y').key(keys::F10);
    ORD2(st);
    // clang-format on
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.REQUEST, station::Request::Done);
    EXPECT_EQ(saved(100010).order->REV2.value(), Decimal(1000));
    // The total follows the confirmed charge: 50 + 1000 + 0 = 1050.
    EXPECT_EQ(saved(100010).order->TOTALBILL.value(), Decimal(1050));
}

TEST_F(OrderForm, F8OpensTheCalculatorOnTheOrderAndTheChargeIsTakenIntoTheFirstCharge) {
    outsideOrder(100010);
    zor::testing::addRecord(st.orderExtras, [&] {
        st.ORX.PRONUM = 100010;
        st.ORX.WEIGHT = 12000;
        st.ORX.MILES = 350;
    });
    // A decoy: same shipper and a lower rate code, but consignee 3. Matching on the shipper alone
    // would find it first and give 900 instead of 500 below.
    zor::testing::addRecord(st.rates, [&] {  // the shipper's rate to another consignee
        st.RAT.RCODE = 1;
        st.RAT.SHIPACCT = 1;
        st.RAT.CONSACCT = 3;
        st.RAT.R10M = Decimal(9);
    });
    // The order goes from account 1 to account 2, so this rate applies. Its 400 miles differ on
    // purpose from the order's 350, to show which of the two the calculator receives.
    zor::testing::addRecord(st.rates, [&] {  // and the one to this consignee
        st.RAT.RCODE = 2;
        st.RAT.SHIPACCT = 1;
        st.RAT.CONSACCT = 2;
        st.RAT.R10M = Decimal(5);
        st.RAT.R24M = Decimal(4);
        st.RAT.MILES = 400;
    });
    openOrder(100010, station::Request::Change);
    keys.key(keys::F8);
    keys.then([&] {
            // The weight of 12000 lies between the 10 and 24 breaks, counted in thousands. The
            // calculator holds rates in hundredths, so 5 becomes 500 and 4 becomes 400.
            EXPECT_EQ(st.CALC.CALCWEIGHT, 12000);
            EXPECT_EQ(st.CALC.UNDERBREAK, 10);
            EXPECT_EQ(st.CALC.UNDERRATE, 500);
            EXPECT_EQ(st.CALC.OVERBREAK, 24);
            EXPECT_EQ(st.CALC.OVERRATE, 400);
            EXPECT_EQ(st.RAT.MILES.value(), 350) << "the order's miles";
        })
        .key(keys::ESC);
    // Leaving the calculator raises the question. The charge is 12000 / 100 x 5.00 = 600.00. After
    // Y, one F10 finishes each of the two pages.
    keys.then([&] { EXPECT_NE(keys.dump().find("TAKE $600.00 AS THE RATED CHARGE"), std::string::npos) << picture(); })
        .key('Y')
        .key(keys::F10)
        .key(keys::F10);
    UPDORD(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.REQUEST, station::Request::Done);
    const auto s = saved(100010);
    EXPECT_EQ(s.order->REV1.value(), Decimal(600));
    // The rated charge replaces the 50 in REV1 and is not added to it, so the total is 600 + 900 =
    // 1500.
    EXPECT_EQ(s.order->TOTALBILL.value(), Decimal(1500));
}

}  // namespace
}  // namespace zor::billing::testing

namespace zor::billing::testing {
namespace {

// The order record itself does not change elsewhere in this test, so the refusal must come from
// checking the companion on its own.
TEST_F(OrderForm, ACompanionChangedByAnotherStationIsNotOverwritten) {
    outsideOrder(100010);
    zor::testing::addRecord(st.orderExtras, [&] {
        st.ORX.PRONUM = 100010;
        st.ORX.WEIGHT = 1000;
    });
    openOrder(100010, station::Request::Change);
    to(2, PIECES).type("5").key(keys::ENTER);
    // Runs while the form is open with 5 pieces already entered. The other station reads, changes
    // and saves the companion before F10 is pressed, so the form's copy is out of date when it
    // tries to save.
    keys.then([&] {
            HeadlessStation other(dir);
            other.st.orderExtras.clear();
            other.st.ORX.PRONUM = 100010;
            other.st.orderExtras.get(data::ORX_PROKEY);
            other.st.ORX.WEIGHT = 2000;
            other.st.orderExtras.put();
            ASSERT_EQ(other.st.orderExtras.error(), files::OK);
        })
        .key(keys::F10);
    keys.then([&] {
            EXPECT_NE(st.MESSAGE.find(basefiles::CHANGED_TEXT), std::string::npos) << st.MESSAGE;
            // The refused save also reloads the buffer, so the user continues from the current
            // record and not from the old one.
            EXPECT_EQ(st.ORX.WEIGHT.value(), 2000) << "the form shows the other station's version";
        })
        .key(keys::CTRL_ESC);
    UPDORD(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_NE(st.REQUEST, station::Request::Done);
    EXPECT_EQ(saved(100010).extras->WEIGHT.value(), 2000);
    // The 5 typed must not reach the file: the refused save drops the whole companion, not just
    // the weight.
    EXPECT_EQ(saved(100010).extras->PIECES.value(), 0);
}

TEST_F(OrderForm, TheLocatorTakesTheDigitsOfAProNumber) {
    // 100250 is deliberately not on file. It falls between 100020 and 100300, so the locator has
    // to stop on 100300, with 104000 beyond it to catch a jump to the end.
    for (std::int32_t pro : {100001, 100020, 100300, 104000}) outsideOrder(pro);
    // The list goes to the first order at or after the number typed.
    keys.type("100250")
        .then([&] { EXPECT_EQ(shownAt(4, 4, 6), "100250") << picture(); })
        .type("x")
        .then([&] { EXPECT_EQ(shownAt(4, 4, 6), "100250") << "a letter is refused"; })
        .key(keys::ENTER);
    // The refused letter left the locator as it was, so Enter acts on the order found for 100250.
    keys.then([&] { EXPECT_EQ(st.ORD.PRONUM.value(), 100300) << "the bar is on the PRO number typed"; })
        .key(keys::CTRL_ESC)
        .key(keys::ESC);
    SHOWORD(st);
    EXPECT_EQ(keys.pending(), 0u);
}

}  // namespace
}  // namespace zor::billing::testing
