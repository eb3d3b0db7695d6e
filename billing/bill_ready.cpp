/*
 * Bills the orders marked ready and prints their invoices. The ready orders are read first and
 * kept as full copies, which the window lists while it takes the bill date. Only after F10 does
 * billOrders read each order again under hold, compare it with its copy and write the date. The
 * positions of the orders written go on to the invoices, and the PRO numbers of those skipped go
 * into the closing message.
 */
#include "billing/bill_ready.hpp"

#include <cstring>
#include <string>

#include "billing/invoices.hpp"
#include "billing/party_names.hpp"
#include "billing/yes_no.hpp"
#include "reports/printer_choice.hpp"
#include "reports/report_menu.hpp"

namespace zor::billing {
namespace {

using namespace screen;
namespace keys = screen::keys;

constexpr int LIST_ROWS = 12;
// Numbers the window's fields from 1 in the order billWindow declares them: the hidden field, then
// the date entry. Reordering the fields there means changing this too.
enum BillField { FIRST = 1, BILL_DATE };

// A bill date of 0 means not billed yet, so writing a date is what takes an order off the next
// run's list.
bool isReady(const data::OrdersRecord& o) { return o.BILLDATE.value() == 0 && o.READYBILL == "YES"; }

// The date entry is bound to `billDate` by reference, so the caller's variable must outlive the
// window.
WindowDecl billWindow(std::int32_t& billDate) {
    return WindowDecl{
        .row = 3,
        .col = 6,
        .height = 21,
        .width = 70,
        .attr = 0x3F,
        .help = "billready",
        .items =
            {
                box(1, 1, 21, 70, Line::Double),
                text(2, 26, "BILL READY ORDERS"),
                text(4, 4, "PRO     BILL TO                        TOTAL BILL"),
                hrule(5, 1, 70, Line::Single),
                hrule(18, 1, 70, Line::Single),
                text(19, 4, "Bill Date"),
                text(20, 4, "F10 = BILL THEM AND PRINT THE INVOICES     Esc = LEAVE"),
            },
        .fields = {hidden(19, 30), entry(19, 15, pic::date(), bindDate(billDate), "billready")},
    };
}

void listOrders(station::Station& st, const std::vector<ReadyOrder>& orders) {
    Screen& scr = st.screen();
    const Picture money = pic::number("$##,###,##0.00");
    for (int i = 0; i < LIST_ROWS && i < static_cast<int>(orders.size()); ++i) {
        const data::OrdersRecord& o = orders[static_cast<std::size_t>(i)].listed;
        scr.show(6 + i, 4, pic::number("#####0").formatNumber(Decimal(o.PRONUM.value())));
        scr.show(6 + i, 12, accountName(st, o.BILLACCT.value(), 28));
        scr.show(6 + i, 41, money.formatNumber(o.TOTALBILL.value()));
    }
    if (static_cast<int>(orders.size()) > LIST_ROWS)
        scr.show(17, 4, "AND " + std::to_string(orders.size() - LIST_ROWS) + " MORE");
}

// Stops once the text is longer than 40 characters. Six-digit numbers make 6, 13, 20, 27, 34, then
// 41 characters, so six are named and a seventh turns into " ...".
std::string numbers(const std::vector<std::int32_t>& pros) {
    std::string text;
    for (std::int32_t pro : pros) {
        if (text.size() > 40) return text + " ...";
        text += (text.empty() ? "" : " ") + std::to_string(pro);
    }
    return text;
}

}  // namespace

// Walks the orders by PRO number, so the list, the billing and the invoices all follow that order.
// The whole record is copied because billOrders later compares all its bytes.
std::vector<ReadyOrder> readyOrders(station::Station& st) {
    std::vector<ReadyOrder> ready;
    st.orders.set(data::ORD_PROKEY);
    for (st.orders.next(); st.orders.error() == files::OK; st.orders.next())
        if (isReady(st.ORD)) ready.push_back({st.orders.pointer(), st.ORD});
    return ready;
}

BillingOutcome billOrders(station::Station& st, const std::vector<ReadyOrder>& orders, std::int32_t billDate,
                          std::vector<std::int32_t>& positions) {
    BillingOutcome outcome;
    for (const ReadyOrder& r : orders) {
        // Asked for before the read, so that the record compared and rewritten below is the one
        // under hold.
        st.orders.hold(st.env.lockTimeout());
        st.orders.getAt(r.pos);
        // Changed since it was listed (billed by another station among others), or gone.
        if (st.orders.error() != files::OK || std::memcmp(&st.ORD, &r.listed, sizeof r.listed) != 0) {
            st.orders.release();
            // Takes the number from the listed copy, since after a failed read the record buffer
            // need not hold this order.
            outcome.skipped.push_back(r.listed.PRONUM.value());
            continue;
        }
        st.ORD.BILLDATE = billDate;
        st.orders.put();
        if (st.orders.error() != files::OK) {
            st.orders.release();
            outcome.skipped.push_back(r.listed.PRONUM.value());
            continue;
        }
        outcome.billed.push_back(r.listed.PRONUM.value());
        // Added only after the put succeeded, so no invoice prints for an order that did not get
        // its date.
        positions.push_back(r.pos);
    }
    return outcome;
}

void BILLREADY(station::Station& st) {
    reports::ReportRun run(st);
    BILLREADY(st, run.env);
}

void BILLREADY(station::Station& st, reports::ReportEnv& env) {
    Screen& scr = st.screen();
    const std::vector<ReadyOrder> orders = readyOrders(st);
    if (orders.empty()) return tell(scr, NOTHING_READY_TEXT, "billready");
    std::int32_t billDate = Screen::today();
    std::vector<std::int32_t> positions;
    BillingOutcome outcome;
    {
        // The block closes the window before the invoices and the summary. No order is written
        // inside the key loop, so leaving by Esc or Ctrl-Esc changes nothing.
        Window window(scr, billWindow(billDate));
        scr.cursorOff();
        listOrders(st, orders);
        for (;;) {
            scr.clearAlerts();
            scr.alert(keys::F10);
            scr.alert(keys::CTRL_ESC);
            const int field = scr.accept();
            const int key = scr.lastKey();
            if (key == keys::CTRL_ESC) return;
            if (field == FIRST && key == keys::ESC) return;
            if (key == keys::F10) {
                // F10 is an alert key, so the date typed is brought into `billDate` here, before
                // it is tested.
                scr.update();
                // A date of 0 would leave the orders counting as unbilled, and the next run would
                // list them again.
                if (billDate == 0) {
                    scr.beep();
                    scr.select(BILL_DATE);
                    continue;
                }
                break;
            }
            if (field == BILL_DATE && key == keys::ESC) return;
            scr.select(BILL_DATE);  // only F10 bills
        }
        reports::PRN_CHOICE(st, env.settings);
        outcome = billOrders(st, orders, billDate, positions);
    }
    if (!positions.empty()) printInvoices(st, env, positions);
    std::string summary = std::to_string(outcome.billed.size()) + " BILLED";
    // With five orders listed and two changed meanwhile, the line reads "3 BILLED; SKIPPED,
    // CHANGED ELSEWHERE: 1041 1043".
    if (!outcome.skipped.empty()) summary += "; SKIPPED, CHANGED ELSEWHERE: " + numbers(outcome.skipped);
    tell(scr, summary, "billready");
}

}  // namespace zor::billing
