/*
 * Prints two lists of orders with totals: those billed within the chosen dates, and those marked
 * ready that have no bill date yet. Each class walks the order file by ORD_PROKEY and gives
 * ReportFrame a declaration whose hooks work on the record buffer st.ORD. For each record `take`
 * filters and works out the amount, the detail band prints it, and `afterDetail` adds it to the
 * totals that the closing band shows. The amounts are members, because the hooks share them and
 * the bands print them.
 */
#include "reports/revenue_reports.hpp"

#include <string>
#include <vector>

#include "reports/billed_within.hpp"
#include "reports/company_heading.hpp"
#include "reports/printed_amount.hpp"

namespace zor::reports {
namespace {

using data::OrdersRecord;

// Together with the 9 header lines this makes the 66 lines of a page, so a change to one needs the
// opposite change to the other.
constexpr int PAGE_LENGTH = 57;
constexpr int HEADER_LINES = 9;

// The rule length is given by hand and equals the length of the text: 61 characters for the
// revenue report, 64 for the ready list. A changed heading needs its number changed too.
struct ColumnHeading {
    int column;
    std::string text;
    int ruleLength;  // the rule under it
};

Band pageHeader(const TitlePlace& title, ColumnHeading heading, const ReportFrame& frame, const ReportSettings& g) {
    std::vector<Field> fields = companyHeading(title, frame.headerDate, g);
    fields.push_back(constant(7, heading.column, std::move(heading.text)));
    fields.push_back(rule(8, heading.column, heading.ruleLength));
    return {.lines = HEADER_LINES, .fields = std::move(fields)};
}

class RevenueByDates {
public:
    RevenueByDates(station::Station& st, ReportEnv& env)
        : st_(st), env_(env), frame_(env), orders_(st.orders, data::ORD_PROKEY) {}

    void print() {
        const OrdersRecord& o = st_.ORD;
        const ReportSettings& g = env_.settings;
        // The hooks keep `this` and references to the record buffer and the settings; they are
        // used only while run() works, and all of these outlive it.
        frame_.run({
            .title = "DATE RANGE REVENUE REPORT",
            .procedure = "DAYREVRPT",
            .source = &orders_,
            .pageLength = PAGE_LENGTH,
            .pageHeader =
                pageHeader({.title = "DATE RANGE REVENUE REPORT", .line = 3, .titleColumn = 24, .dateColumn = 51},
                           {11, "PRONUM  BILLDATE  BOOKDATE  PUDATE      GROSS REV  TOTAL BILL", 61}, frame_, g),
            .pageFooter = {},
            .beforeRun =
                [this] {
                    // Reset at the start of the run, so that printing again from the same object
                    // does not add to the old totals.
                    revenueTotal_ = 0;
                    billingTotal_ = 0;
                },
            .take =
                [this, &o, &g] {
                    if (!billedWithin(o.BILLDATE, g)) return false;
                    // Starting with a Decimal makes the whole sum a Decimal one. The result stays
                    // in gross_ for the detail band and the total, so both use the same figure:
                    // 500, 100 and 25 print as 625 and add 625.
                    gross_ = Decimal(o.REV2) + o.REV1 + o.REV3;
                    return true;
                },
            .beforeDetail = {},
            .detail = {.lines = 1,
                       .fields = {number(1, 10, o.PRONUM, "#####0", Zero::Blank), date(1, 18, o.BILLDATE),
                                  date(1, 28, o.BOOKDATE), date(1, 38, o.PUDATE), gross_.at(1, 49),
                                  number(1, 62, o.TOTALBILL, "$##,##0.00", Zero::Blank)}},
            .afterDetail =
                [this, &o] {
                    // Runs after a printed detail line only, so orders turned down by `take` never
                    // reach the totals.
                    revenueTotal_ += gross_;
                    billingTotal_ += o.TOTALBILL;
                },
            .group = {},
            .closing = {{.lines = 5,
                         .fields = {constant(2, 34, "GROSS REVENUE THIS PERIOD"), revenueTotal_.at(2, 60),
                                    constant(3, 34, "TOTAL BILLING THIS PERIOD"), billingTotal_.at(3, 61)}}},
        });
    }

private:
    station::Station& st_;
    ReportEnv& env_;
    ReportFrame frame_;
    KeyOrder orders_;
    PrintedAmount gross_{"$-##,##0.00"};
    PrintedAmount revenueTotal_{"$-###,##0.00"};
    PrintedAmount billingTotal_{"$###,##0.00"};
};

// Unlike the revenue report this one does not look at the date range: it lists all orders that
// wait for billing, whenever they were booked.
class ReadyToBill {
public:
    ReadyToBill(station::Station& st, ReportEnv& env)
        : st_(st), env_(env), frame_(env), orders_(st.orders, data::ORD_PROKEY) {}

    void print() {
        const OrdersRecord& o = st_.ORD;
        frame_.run({
            .title = "ORDERS READY TO BILL",
            .procedure = "READYBILLRPT",
            .source = &orders_,
            .pageLength = PAGE_LENGTH,
            .pageHeader = pageHeader(
                {.title = "ORDERS READY TO BILL ON -", .line = 3, .titleColumn = 24, .dateColumn = 51},
                {10, "PRONUM  BILLDATE  BOOKDATE  PUDATE    READY TO BILL  BALANCE DUE", 64}, frame_, env_.settings),
            .pageFooter = {},
            .beforeRun = [this] { balanceTotal_ = 0; },
            .take =
                [this, &o] {
                    // A bill date of 0 means not billed yet. Both conditions must hold, so an
                    // order leaves the list once it has a bill date, even if READYBILL still says
                    // YES.
                    if (o.BILLDATE != 0 || !(o.READYBILL == "YES")) return false;
                    // What has been paid does not decide whether an order is listed. One paid in
                    // full stays on the list with a balance of 0, and one of 500 with 600 paid
                    // gives -100, which lowers the total.
                    balance_ = Decimal(o.TOTALBILL) - o.AMTPAID;
                    return true;
                },
            .beforeDetail = {},
            // Nothing prints under BILLDATE: every order listed has none.
            .detail = {.lines = 1,
                       .fields = {number(1, 10, o.PRONUM, "#####0", Zero::Blank), date(1, 28, o.BOOKDATE),
                                  date(1, 38, o.PUDATE), text(1, 53, o.READYBILL, 3), balance_.at(1, 63)}},
            .afterDetail = [this] { balanceTotal_ += balance_; },
            .group = {},
            .closing = {{.lines = 5, .fields = {constant(3, 34, "TOTAL BILLING FOR TODAY"), balanceTotal_.at(3, 62)}}},
        });
    }

private:
    station::Station& st_;
    ReportEnv& env_;
    ReportFrame frame_;
    KeyOrder orders_;
    PrintedAmount balance_{"$-##,##0.00", Zero::Blank};
    PrintedAmount balanceTotal_{"$-###,##0.00", Zero::Blank};
};

}  // namespace

// Each call builds a new report object with its own frame and totals, and drops it when the
// printing is over.
void DAYREVRPT(station::Station& st, ReportEnv& env) { RevenueByDates(st, env).print(); }
void READYBILLRPT(station::Station& st, ReportEnv& env) { ReadyToBill(st, env).print(); }

}  // namespace zor::reports
