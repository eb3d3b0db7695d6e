// Record Payments: the balance shown, a payment added under the order's hold, and the
// questions before an overpayment or a refund.
#include "billing/payments.hpp"
#include "billing_fixture.hpp"

namespace zor::billing::testing {
namespace {

class Payments : public BillingTest {};

TEST_F(Payments, PaymentsOverTheBalanceAndRefundsAreAskedForFirst) {
    outsideOrder(100010);  // total 950, nothing paid
    keys.type("100010").key(keys::ENTER);
    keys.then([&] {
            EXPECT_NE(shownAt(6, 18, 20).find("PRAIRIE GRAIN CO"), std::string::npos) << picture();
            EXPECT_NE(shownAt(9, 18, 14).find("950.00"), std::string::npos);
        })
        .type("1000")
        .key(keys::ENTER);
    keys.then([&] { EXPECT_NE(keys.dump().find(OVERPAYMENT_TEXT), std::string::npos) << picture(); }).key('N');
    keys.type("100010").key(keys::ENTER).type("200").key(keys::ENTER);
    keys.then([&] { EXPECT_NE(keys.dump().find(PAYMENT_RECORDED_TEXT), std::string::npos) << picture(); })
        .key(keys::ENTER);
    keys.type("100010").key(keys::ENTER).type("-50").key(keys::ENTER);
    keys.then([&] { EXPECT_NE(keys.dump().find(REFUND_TEXT), std::string::npos) << picture(); })
        .key('Y')
        .key(keys::ENTER);
    keys.then([&] { EXPECT_NE(shownAt(9, 18, 14).find("800.00"), std::string::npos) << picture(); }).key(keys::ESC);
    RECPAY(st);
    EXPECT_EQ(keys.pending(), 0u) << "every key was taken";
    EXPECT_EQ(saved(100010).order->AMTPAID.value(), Decimal(150));
}

// The payment is added to the amount paid as it stands on disk when it is recorded, not as
// it stood when the PRO number was typed.
// clang-format off
TEST_F(Payments, APaymentIsAddedToWhatAnotherStationRecordedMeanwhile) {
    outsideOrder(100010);
    keys.type("100010").key(keys::ENTER);
    keys.then([&] { changeElsewhere(100010, [](data::OrdersRecord& o) { o.AMTPAID = Decimal(300); }); })
        .type("100").key(keys::ENTER).key(keys::ENTER).key(keys::ESC);
    RECPAY(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(saved(100010).order->AMTPAID.value(), Decimal(400));
}
// clang-format on

TEST_F(Payments, WithNoProNumberTypedTheOrderIsPickedFromTheFreightBills) {
    outsideOrder(100010);
    outsideOrder(100020);
    keys.key(keys::ENTER);  // no number: the freight bills open to pick from
    keys.then([&] { EXPECT_NE(keys.dump().find("FREIGHT BILLS UPDATE"), std::string::npos) << picture(); })
        .key(keys::DOWN)
        .key(keys::ENTER);
    keys.then([&] { EXPECT_NE(shownAt(4, 18, 6).find("100020"), std::string::npos) << picture(); })
        .type("25")
        .key(keys::ENTER)
        .key(keys::ENTER)
        .key(keys::ESC);
    RECPAY(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(saved(100020).order->AMTPAID.value(), Decimal(25));
}

TEST_F(Payments, AnUnknownProNumberIsSaid) {
    keys.type("123456").key(keys::ENTER);
    keys.then([&] { EXPECT_NE(keys.dump().find(NO_SUCH_ORDER_TEXT), std::string::npos) << picture(); })
        .key(keys::ENTER)
        .key(keys::ESC);
    RECPAY(st);
    EXPECT_EQ(keys.pending(), 0u) << "every key was taken";
}

}  // namespace
}  // namespace zor::billing::testing
