// F7 copies of an order, from the browse and from the form, and a lookup window of the form
// that adds the missing record on its base form and returns it picked.
#include "billing/order_browse.hpp"
#include "billing/order_copies.hpp"
#include "billing_fixture.hpp"

namespace zor::billing::testing {
namespace {

// The copies are tested along three paths: F7 played through SHOWORD, F7 played through UPDORD,
// and copyOrder called directly.
class Copies : public BillingTest {};

TEST_F(Copies, F7OnTheBrowseMakesTheCopiesAskedForWithNewNumbersAndDates) {
    outsideOrder(100010, 9);
    // The order is opened here just to load the buffer. It is then made billed, partly paid and
    // ready, so that each of those states has something to lose in a copy.
    openOrder(100010, station::Request::Change);
    st.ORD.BILLDATE = TODAY - 1;
    st.ORD.AMTPAID = Decimal(40);
    st.ORD.READYBILL = "YES";
    st.orders.put();
    zor::testing::addRecord(st.orderExtras, [&] {
        st.ORX.PRONUM = 100010;
        st.ORX.WEIGHT = 20000;
        st.ORX.COMMODITY = "SEED CORN";
        st.ORX.DELDATE = TODAY - 1;
    });
    // Taken after the put, through another station, so it is the image on file that the last check
    // compares with.
    const data::OrdersRecord source = *saved(100010).order;

    keys.key(keys::F7);
    keys.then([&] { EXPECT_NE(keys.dump().find(HOW_MANY_COPIES_TEXT), std::string::npos) << picture(); })
        .type("3")
        .key(keys::ENTER);
    // The highest number on file is 100010, so three copies take 100011 to 100013.
    keys.then(
            [&] { EXPECT_NE(keys.dump().find("3 COPIES MADE: PRO 100011 TO 100013"), std::string::npos) << picture(); })
        .key(keys::ENTER)
        .key(keys::ESC);
    SHOWORD(st);
    EXPECT_EQ(keys.pending(), 0u);

    for (std::int32_t pro : {100011, 100012, 100013}) {
        SCOPED_TRACE(pro);
        const auto s = saved(pro);
        // Both records must exist before the checks below dereference them.
        ASSERT_TRUE(s.order && s.extras);
        const data::OrdersRecord& c = *s.order;
        EXPECT_EQ(c.BOOKDATE.value(), TODAY);
        EXPECT_EQ(c.PUDATE.value(), TODAY);
        EXPECT_EQ(c.BILLDATE.value(), 0);
        EXPECT_TRUE(c.AMTPAID.value().isZero());
        EXPECT_EQ(c.READYBILL, "NO");
        EXPECT_EQ(c.SHIPACCT.value(), source.SHIPACCT.value());
        EXPECT_EQ(c.REV2.value(), source.REV2.value());
        EXPECT_EQ(c.TOTALBILL.value(), source.TOTALBILL.value());
        // outsideOrder filled every byte of the source with a pattern, so blank fields here prove
        // that the copy is not a plain duplicate of the record image.
        EXPECT_TRUE(c.F02.blank()) << "the unused fields of an order added here are empty";
        EXPECT_EQ(c.F05.value(), 0);
        EXPECT_EQ(s.extras->WEIGHT.value(), 20000);
        EXPECT_EQ(s.extras->COMMODITY, "SEED CORN");
        EXPECT_EQ(s.extras->DELDATE.value(), 0) << "a copy is not delivered";
    }
    const data::OrdersRecord after = *saved(100010).order;
    // memcmp covers the whole image, unused fields included, so any write to the source order
    // shows up.
    EXPECT_EQ(std::memcmp(&after, &source, sizeof source), 0) << "the order copied is untouched";
}

TEST_F(Copies, F7OnTheFormCopiesWhatIsOnScreenAndCopiesTakeNumbersAboveTheHighest) {
    outsideOrder(100010);
    openOrder(100010, station::Request::Change);
    // The cursor starts on field 2, so reaching WEIGHT (10) takes eight Enters. F7 is pressed
    // before any save, and Ctrl-Esc later leaves the form without one.
    to(2, WEIGHT).type("7777").key(keys::ENTER).key(keys::F7).type("2").key(keys::ENTER);
    keys.then([&] { EXPECT_NE(keys.dump().find("2 COPIES MADE"), std::string::npos) << picture(); })
        .key(keys::ENTER)
        .key(keys::CTRL_ESC);
    UPDORD(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(saved(100011).extras->WEIGHT.value(), 7777) << "the weight typed, not yet saved on the order";
    EXPECT_EQ(saved(100012).extras->WEIGHT.value(), 7777);
    // outsideOrder writes no companion, so one found here could have come only from saving the
    // form.
    EXPECT_FALSE(saved(100010).extras) << "the order itself was not saved";

    // An order another station added meanwhile holds the highest number: copies go above it.
    outsideOrder(100013);
    // outsideOrder built 100013 in the same buffer, so the order to copy has to be read back
    // before copyOrder is called.
    openOrder(100010, station::Request::Change);
    st.orderExtras.clear();
    st.ORX.PRONUM = 100010;
    const auto made = copyOrder(st, 2);
    // Numbering from the source would give 100011, which is taken. Going from the highest, 100013,
    // gives 100014 and 100015.
    EXPECT_EQ(made, (std::vector<std::int32_t>{100014, 100015}));
}

TEST_F(Copies, InsInALookupOfTheFormAddsTheRecordOnItsFormAndPicksIt) {
    outsideOrder(100010);
    openOrder(100010, station::Request::Change);
    // The fixture has accounts 1 to 3, so 77 cannot be found and Enter opens the lookup instead of
    // moving on.
    to(2, CONSIGNEE).type("77").key(keys::ENTER);  // no account 77: the accounts lookup opens
    keys.then([&] { EXPECT_NE(keys.dump().find("ACCOUNTS LOOKUP"), std::string::npos) << picture(); }).key(keys::INS);
    keys.then([&] { EXPECT_NE(keys.dump().find("Record will be Added"), std::string::npos) << picture(); })
        .key(keys::F10);  // the new account (number 4, the next) saved as it stands
    keys.then([&] {
            // The 77 typed is replaced by the new account's number, and the cursor has gone on to
            // the next field as after an ordinary pick.
            EXPECT_EQ(st.ORD.CONSACCT.value(), 4) << "the account added is picked" << picture();
            EXPECT_EQ(scr.field(), BILLTO);
        })
        .key(keys::CTRL_ESC);
    UPDORD(st);
    EXPECT_EQ(keys.pending(), 0u);
    // Ctrl-Esc dropped the order's changes, but the account was saved by its own form and must be
    // on file for another station.
    HeadlessStation other(dir);
    other.st.accounts.clear();
    other.st.ACC.ACCTCODE = 4;
    other.st.accounts.get(data::ACC_CODEKEY);
    EXPECT_EQ(other.st.accounts.error(), files::OK);
}

}  // namespace
}  // namespace zor::billing::testing
