/*
 * Prints four settlement reports with one body of code: an entry function picks a SettlementKind,
 * and a SettlementRun turns it into a ReportDeclaration that its frame runs. take() decides
 * whether the current order counts and fills gross_, pay_ and rate_; the detail band prints these
 * same values, and addPrinted() then adds them to the payee's and the report's totals. The bands
 * and callbacks share the run's members, so the declaration is good only while the run is alive.
 */
#include "reports/settlement_reports.hpp"

#include <string>

#include "reports/billed_within.hpp"
#include "reports/company_heading.hpp"
#include "reports/last_printed_order.hpp"
#include "reports/printed_amount.hpp"

namespace zor::reports {
namespace {

using data::OrdersRecord;

// What sets the four reports apart.
struct SettlementKind {
    TitlePlace title;
    const char* procedure;  // the name the menu calls it by
    int pageLength;
    int headerLines;
    int headingLine;        // the column heading; the rule is on the line after it
    const char* payeeWord;  // first word of the column heading ("AGT" in "AGTCODE", "AGTGROSS")
    int ruleLength;
    // Pointers to members let one run read a different pair of columns for each report: for agents
    // o.*payee is o.AGTCODE and o.*pay is o.AGTGROSS. The two must belong to the same kind of
    // payee.
    Short OrdersRecord::*payee;
    Packed<7, 2> OrdersRecord::*pay;
    // The key the orders are read by. It must bring the orders of one payee together, because
    // groups are told apart by the payee code; otherwise one payee could get several headings and
    // totals.
    int key;
    int payeeColumn;
    const char* payMask;
    const char* payeeTotalsLabel;
    int payeeLabelColumn, payeeGrossColumn, payeePayColumn;
    int reportLabelColumn, reportGrossColumn, reportPayColumn;
};

// clang-format off
const SettlementKind AGENTS{
    .title = {.title = "AGENT COMMISSION REPORT", .line = 3, .titleColumn = 25, .dateColumn = 49},
    .procedure = "AGTCOMMRPT",
    .pageLength = 57, .headerLines = 9, .headingLine = 7,
    .payeeWord = "AGT", .ruleLength = 76,
    .payee = &OrdersRecord::AGTCODE, .pay = &OrdersRecord::AGTGROSS, .key = data::ORD_AGTKEY,
    .payeeColumn = 4, .payMask = "$#,##0.00",
    .payeeTotalsLabel = "PER AGENT TOTALS",
    .payeeLabelColumn = 29, .payeeGrossColumn = 48, .payeePayColumn = 62,
    .reportLabelColumn = 30, .reportGrossColumn = 49, .reportPayColumn = 63,
};
const SettlementKind DRIVERS{
    .title = {.title = "DRIVER SETTLEMENT REPORT", .line = 3, .titleColumn = 25, .dateColumn = 50},
    .procedure = "DRVSETRPT",
    .pageLength = 58, .headerLines = 8, .headingLine = 7,
    .payeeWord = "DRV", .ruleLength = 77,
    .payee = &OrdersRecord::DRVCODE, .pay = &OrdersRecord::DRVGROSS, .key = data::ORD_DRVKEY,
    .payeeColumn = 4, .payMask = "$##,##0.00",
    .payeeTotalsLabel = "PER DRIVER TOTALS",
    .payeeLabelColumn = 29, .payeeGrossColumn = 49, .payeePayColumn = 63,
    .reportLabelColumn = 29, .reportGrossColumn = 49, .reportPayColumn = 62,
};
const SettlementKind TRIP_LEASE{
    .title = {.title = "TRIP LEASE SETTLEMENT REPORT", .line = 3, .titleColumn = 23, .dateColumn = 52},
    .procedure = "TLCSETRPT",
    .pageLength = 58, .headerLines = 8, .headingLine = 7,
    .payeeWord = "TLC", .ruleLength = 76,
    .payee = &OrdersRecord::TLCCODE, .pay = &OrdersRecord::TLCGROSS, .key = data::ORD_TLCKEY,
    .payeeColumn = 4, .payMask = "$##,##0.00",
    .payeeTotalsLabel = "PER TLC TOTALS",
    .payeeLabelColumn = 32, .payeeGrossColumn = 49, .payeePayColumn = 63,
    .reportLabelColumn = 32, .reportGrossColumn = 49, .reportPayColumn = 62,
};
const SettlementKind BROKERAGE{
    .title = {.title = "BROKERAGE SETTLEMENT REPORT", .line = 2, .titleColumn = 23, .dateColumn = 51},
    .procedure = "BRKSETRPT",
    .pageLength = 58, .headerLines = 8, .headingLine = 6,
    .payeeWord = "BRK", .ruleLength = 76,
    .payee = &OrdersRecord::BRKCODE, .pay = &OrdersRecord::BRKGROSS, .key = data::ORD_BRKKEY,
    .payeeColumn = 3, .payMask = "$##,##0.00",
    .payeeTotalsLabel = "PER BRK TOTALS",
    .payeeLabelColumn = 32, .payeeGrossColumn = 48, .payeePayColumn = 63,
    .reportLabelColumn = 32, .reportGrossColumn = 48, .reportPayColumn = 62,
};
// clang-format on

// Rates are kept as they print in .00. A rate of 1.00 or more prints as asterisks but adds
// its amount to the sums, so that the averages stay means of the orders' rates.
constexpr const char* RATE_MASK = ".00";

// Totals, count and the mean of the rates of a set of printed orders.
struct Totals {
    PrintedAmount gross;
    PrintedAmount pay;
    long count = 0;
    // The rates themselves are summed, so a small order weighs as much as a large one: orders of
    // 100.00 paying 10.00 and 300.00 paying 90.00 have rates .10 and .30 and a mean of .20, not
    // the .25 that 100.00 / 400.00 would give.
    Decimal rateSum{};

    Totals(const char* grossMask, const char* payMask) : gross(grossMask), pay(payMask) {}

    void reset() {
        gross = 0;
        pay = 0;
        count = 0;
        rateSum = 0;
    }
    void add(const Decimal& orderGross, const Decimal& orderPay, const Decimal& rate) {
        gross += orderGross;
        pay += orderPay;
        ++count;
        rateSum += rate;
    }
    // The mean is worked out when a band prints it (a footer a payee), not for every order.
    Field averageRateAt(int line, int column) {
        // The field's function captures this and returns a reference to averageRate_, so the
        // Totals must stay in place until the report has printed. A count of 0 gives a mean of 0.
        return number(
            line, column,
            [this]() -> const PrintedAmount& { return averageRate_ = rateSum / Decimal(static_cast<long long>(count)); },
            RATE_MASK);
    }

private:
    PrintedAmount averageRate_{RATE_MASK};
};

// One run of a settlement report: its working values and the declaration that prints them.
// clang-format off
class SettlementRun {
public:
    SettlementRun(const SettlementKind& kind, station::Station& st, ReportEnv& env)
        : kind_(kind), st_(st), env_(env), frame_(env), orders_(st.orders, kind.key), last_(st.orders, kind.key),
          pay_(kind.payMask, Zero::Blank) {}

    void print() { frame_.run(declaration()); }

private:
    // clang-format on
    bool take() {
        const OrdersRecord& o = st_.ORD;
        // An order whose payee code is zero or negative is left out even when it was billed within
        // the range. The working values then stay as they were.
        if (o.*kind_.payee <= 0 || !billedWithin(o.BILLDATE, env_.settings)) return false;
        gross_ = Decimal(o.REV1) + o.REV2 + o.REV3;
        pay_ = o.*kind_.pay;
        // Both amounts must be stored before this line, which reads them back. With revenues of
        // 600.00, 300.00 and 100.00 and a pay of 250.00, gross_ is 1000.00 and rate_ is .25.
        rate_ = Decimal(pay_) / Decimal(gross_);  // a division by zero gives 0
        return true;
    }

    void addPrinted() {
        payee_.add(gross_, pay_, rate_);
        report_.add(gross_, pay_, rate_);
    }

    std::string columnHeading() const {
        // The heading starts in column 3 and the four payee words have three letters each, which
        // keeps it over the detail fields: AGTCODE and 3 spaces take 10 characters and put PRONUM
        // at column 13. A longer word would push the rest to the right.
        const std::string w = kind_.payeeWord;
        return w + "CODE   PRONUM   BILLDATE   SHIP    CONS      GROSSREV    " + w + "GROSS    RATE";
    }

    ReportDeclaration declaration() {
        // A second name for the record in the station, not a copy. The declaration is built before
        // the run starts, so the group value has to be read from the live record each time.
        const OrdersRecord& o = st_.ORD;
        const SettlementKind& k = kind_;
        std::vector<Field> header = companyHeading(k.title, frame_.headerDate, env_.settings);
        header.push_back(constant(k.headingLine, 3, columnHeading()));
        header.push_back(rule(k.headingLine + 1, 3, k.ruleLength));
        return {
            .title = k.title.title,
            .procedure = k.procedure,
            .source = &orders_,
            .pageLength = k.pageLength,
            .pageHeader = {.lines = k.headerLines, .fields = std::move(header)},
            .pageFooter = {},
            .beforeRun = [this] { report_.reset(); },
            .take = [this] { return take(); },
            .beforeDetail = [this] { last_.remember(); },
            .detail = {.lines = 1,
                       .fields = {number(1, 13, o.PRONUM, "#####0", Zero::Blank), date(1, 22, o.BILLDATE),
                                  number(1, 33, o.SHIPACCT, "####0", Zero::Blank),
                                  number(1, 41, o.CONSACCT, "####0", Zero::Blank), gross_.at(1, 49), pay_.at(1, 63),
                                  rate_.at(1, 75)}},
            .afterDetail = [this] { addPrinted(); },
            .group =
                GroupBands{
                    .value = [this, &o] { return static_cast<std::int64_t>(o.*kind_.payee); },
                    .heading = {.lines = 1, .fields = {number(1, k.payeeColumn, o.*k.payee, "####0", Zero::Blank)}},
                    .footer = {.lines = 2,
                               .fields = {constant(2, k.payeeLabelColumn, k.payeeTotalsLabel),
                                          payee_.gross.at(2, k.payeeGrossColumn), payee_.pay.at(2, k.payeePayColumn),
                                          payee_.averageRateAt(2, 75)}},
                    .beforeHeading = [this] { payee_.reset(); },
                    .beforeFooter = [this] { last_.refill(); },
                    .afterFooter = [this] { last_.readStoppedAgain(); },
                },
            .closing = {{.lines = 6,
                         .fields = {constant(3, k.reportLabelColumn, "REPORT TOTALS"),
                                    report_.gross.at(3, k.reportGrossColumn), report_.pay.at(3, k.reportPayColumn),
                                    constant(4, k.reportLabelColumn, "AVERAGE RATE"), report_.averageRateAt(4, 75)}}},
        };
    }

    const SettlementKind& kind_;
    station::Station& st_;
    ReportEnv& env_;
    ReportFrame frame_;
    KeyOrder orders_;
    // Remembers each order before its line prints. The end of a group shows only when reading has
    // gone past it, so refill() runs before the payee's footer and readStoppedAgain() after it;
    // keep the two paired.
    LastPrintedOrder last_;
    PrintedAmount gross_{"$##,##0.00"};
    PrintedAmount pay_;
    PrintedAmount rate_{RATE_MASK};
    // Cleared before each payee's heading, whereas report_ is cleared once, before the run.
    Totals payee_{"$###,##0.00", "$##,##0.00"};
    Totals report_{"$###,##0.00", "$###,##0.00"};
};

void printSettlement(const SettlementKind& kind, station::Station& st, ReportEnv& env) {
    // The temporary run lives until print() returns, which keeps orders_ and the callbacks' this
    // valid while the frame works.
    SettlementRun(kind, st, env).print();
}

}  // namespace

void AGTCOMMRPT(station::Station& st, ReportEnv& env) { printSettlement(AGENTS, st, env); }
void DRVSETRPT(station::Station& st, ReportEnv& env) { printSettlement(DRIVERS, st, env); }
void TLCSETRPT(station::Station& st, ReportEnv& env) { printSettlement(TRIP_LEASE, st, env); }
void BRKSETRPT(station::Station& st, ReportEnv& env) { printSettlement(BROKERAGE, st, env); }

}  // namespace zor::reports
