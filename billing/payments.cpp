/*
 * Runs the payment window: an order is read by its PRO number and shown, then an amount is added
 * to what has been paid on it. RECPAY's accept loop drives the helpers, and st.ORD is the record
 * buffer they share, so the figures of an order are shown right after it is read. One payment can
 * take three more reads: for the questions, under the hold for the update, and again for the new
 * balance.
 */
#include "billing/payments.hpp"

#include <string>

#include "billing/order_browse.hpp"
#include "billing/party_names.hpp"
#include "billing/yes_no.hpp"

namespace zor::billing {
namespace {

using namespace screen;
namespace keys = screen::keys;

// Numbered from 1 in the order of the fields in paymentWindow. RECPAY compares accept()'s answer
// with these, so a field moved there must move here.
enum PaymentField { FIRST = 1, PRO, AMOUNT };

const Picture MONEY = pic::number("-##,###,##0.00");

// The fields are bound to pro and amount themselves, so both must outlive the window built from
// this.
WindowDecl paymentWindow(std::int32_t& pro, Decimal& amount) {
    WindowDecl d;
    d.row = 6;
    d.col = 14;
    d.height = 13;
    d.width = 54;
    d.attr = 0x3F;
    d.help = "billpay";
    d.items = {
        box(1, 1, 13, 54, Line::Double), text(2, 18, "RECORD A PAYMENT"), text(4, 4, "PRO Number"),
        text(6, 4, "Bill To"),           text(7, 4, "Total Bill"),        text(8, 4, "Amount Paid"),
        text(9, 4, "Balance Due"),       text(11, 4, "Payment"),          text(12, 4, "Esc on the PRO number leaves"),
    };
    d.fields = {hidden(4, 30), entry(4, 18, pic::number("#####0"), bind(pro), "billpay"),
                entry(11, 18, MONEY, bind(amount, 2), "billpay")};
    return d;
}

Decimal balanceOf(const data::OrdersRecord& o) { return o.TOTALBILL.value() - o.AMTPAID.value(); }

void showOrder(station::Station& st, bool found) {
    Screen& scr = st.screen();
    const auto& o = st.ORD;
    scr.show(6, 18, found ? accountName(st, o.BILLACCT.value(), 32) : std::string(32, ' '));
    scr.show(7, 18, found ? o.TOTALBILL.value() : Decimal(0), MONEY);
    scr.show(8, 18, found ? o.AMTPAID.value() : Decimal(0), MONEY);
    scr.show(9, 18, found ? balanceOf(o) : Decimal(0), MONEY);
}

bool readOrder(station::Station& st, std::int32_t pro) {
    st.orders.clear();
    st.ORD.PRONUM = pro;
    st.orders.get(data::ORD_PROKEY);
    return st.orders.error() == files::OK;
}

// The payment added to the amount paid of the order as it is on disk now, under its hold.
void record(station::Station& st, std::int32_t pro, const Decimal& amount) {
    Screen& scr = st.screen();
    st.orders.clear();
    st.ORD.PRONUM = pro;
    st.orders.hold(st.env.lockTimeout());
    st.orders.get(data::ORD_PROKEY);
    if (st.orders.error() != files::OK) {
        const std::string text = st.orders.errorText();
        st.orders.release();
        return tell(scr, st.orders.error() == files::RECORD_NOT_FOUND ? NO_SUCH_ORDER_TEXT : text, "billpay");
    }
    // The order was read anew under the hold because a Y/N question may have waited for long:
    // 200.00 paid on disk and a payment of 150.00 give 350.00, and a refund of -50.00 gives
    // 150.00.
    st.ORD.AMTPAID = st.ORD.AMTPAID.value() + amount;
    st.orders.put();
    if (st.orders.error() != files::OK) {
        const std::string text = st.orders.errorText();
        st.orders.release();
        return tell(scr, text, "billpay");
    }
    tell(scr, PAYMENT_RECORDED_TEXT, "billpay");
}

}  // namespace

void RECPAY(station::Station& st) {
    Screen& scr = st.screen();
    std::int32_t pro = 0;
    Decimal amount;
    Window window(scr, paymentWindow(pro, amount));
    scr.cursorOff();
    bool found = false;
    showOrder(st, false);
    for (;;) {
        // Set on each pass, since the question and message windows clear the alerts as well.
        scr.clearAlerts();
        scr.alert(keys::CTRL_ESC);
        const int field = scr.accept();
        const int key = scr.lastKey();
        if (key == keys::CTRL_ESC) return;
        switch (field) {
        case FIRST:
            if (key == keys::ESC) return;  // back from the PRO number
            break;
        case PRO:
            if (key == keys::ESC) return;
            if (pro == 0) {
                // No number typed: the order is picked from the freight bills.
                st.orders.clear();
                st.orders.getAt(0);
                // SHOWORD answers through the same REQUEST: Done means an order was picked and
                // lies in st.ORD. REQUEST is put back to Done either way.
                st.REQUEST = station::Request::Lookup;
                SHOWORD(st);
                const bool picked = st.REQUEST == station::Request::Done;
                st.REQUEST = station::Request::Done;
                if (!picked) {
                    scr.select(PRO);
                    break;
                }
                pro = st.ORD.PRONUM.value();
                scr.display(PRO);
            }
            found = readOrder(st, pro);
            showOrder(st, found);
            if (!found) {
                tell(scr, NO_SUCH_ORDER_TEXT, "billpay");
                scr.select(PRO);
            }
            break;
        case AMOUNT: {
            if (key == keys::ESC || amount.isZero()) break;
            // Read again so that the questions weigh the balance of this moment: with 300.00 due,
            // 350.00 and -50.00 are asked about, 300.00 is not.
            found = readOrder(st, pro);
            bool go = found;
            if (go && amount.negative()) go = askYesNo(scr, REFUND_TEXT, "billpay");
            else if (go && amount > balanceOf(st.ORD)) go = askYesNo(scr, OVERPAYMENT_TEXT, "billpay");
            if (go) record(st, pro, amount);
            // Zeroed so that passing the amount of the next order without typing records nothing.
            amount = Decimal(0);
            scr.display(AMOUNT);
            showOrder(st, readOrder(st, pro));
            scr.select(PRO);
            break;
        }
        default: break;
        }
    }
}

}  // namespace zor::billing
