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
    int pageLength;
    int headerLines;
    int headingLine;  // the column heading; the rule is on the line after it
    const char* payeeWord;  // first word of the column heading ("AGT" in "AGTCODE", "AGTGROSS")
    int ruleLength;
    Short OrdersRecord::*payee;
    Packed<7, 2> OrdersRecord::*pay;
    int key;
    int payeeColumn;
    const char* payMask;
    const char* payeeTotalsLabel;
    int payeeLabelColumn, payeeGrossColumn, payeePayColumn;
    int reportLabelColumn, reportGrossColumn, reportPayColumn;
};

const SettlementKind AGENTS{{"AGENT COMMISSION REPORT", 3, 25, 49}, 57, 9, 7, "AGT", 76,
                            &OrdersRecord::AGTCODE, &OrdersRecord::AGTGROSS, data::ORD_AGTKEY, 4, "$#,##0.00",
                            "PER AGENT TOTALS", 29, 48, 62, 30, 49, 63};
const SettlementKind DRIVERS{{"DRIVER SETTLEMENT REPORT", 3, 25, 50}, 58, 8, 7, "DRV", 77,
                             &OrdersRecord::DRVCODE, &OrdersRecord::DRVGROSS, data::ORD_DRVKEY, 4, "$##,##0.00",
                             "PER DRIVER TOTALS", 29, 49, 63, 29, 49, 62};
const SettlementKind TRIP_LEASE{{"TRIP LEASE SETTLEMENT REPORT", 3, 23, 52}, 58, 8, 7, "TLC", 76,
                                &OrdersRecord::TLCCODE, &OrdersRecord::TLCGROSS, data::ORD_TLCKEY, 4, "$##,##0.00",
                                "PER TLC TOTALS", 32, 49, 63, 32, 49, 62};
const SettlementKind BROKERAGE{{"BROKERAGE SETTLEMENT REPORT", 2, 23, 51}, 58, 8, 6, "BRK", 76,
                               &OrdersRecord::BRKCODE, &OrdersRecord::BRKGROSS, data::ORD_BRKKEY, 3, "$##,##0.00",
                               "PER BRK TOTALS", 32, 48, 63, 32, 48, 62};

// Rates are kept as they print in .00. A rate of 1.00 or more prints as asterisks but adds
// its amount to the sums, so that the averages stay means of the orders' rates.
constexpr const char* RATE_MASK = ".00";

// Totals, count and the mean of the rates of a set of printed orders.
struct Totals {
    PrintedAmount gross;
    PrintedAmount pay;
    long count = 0;
    Decimal rateSum{};
    PrintedAmount averageRate{RATE_MASK};

    Totals(const char* grossMask, const char* payMask) : gross(grossMask), pay(payMask) {}

    void reset() {
        gross = 0;
        pay = 0;
        count = 0;
        rateSum = 0;
        averageRate = 0;
    }
    void add(const Decimal& orderGross, const Decimal& orderPay, const Decimal& rate) {
        gross += orderGross;
        pay += orderPay;
        ++count;
        rateSum += rate;
        averageRate = rateSum / Decimal(static_cast<long long>(count));
    }
};

// One run of a settlement report: its working values and the declaration that prints them.
class SettlementRun {
public:
    SettlementRun(const SettlementKind& kind, station::Station& st, ReportEnv& env)
        : kind_(kind), st_(st), env_(env), frame_(env), orders_(st.orders, kind.key), last_(st.orders, kind.key),
          pay_(kind.payMask, Zero::Blank) {}

    void print() { frame_.run(declaration()); }

private:
    bool take() {
        const OrdersRecord& o = st_.ORD;
        gross_ = Decimal(o.REV1) + o.REV2 + o.REV3;
        pay_ = o.*kind_.pay;
        rate_ = Decimal(pay_) / Decimal(gross_);  // a division by zero gives 0
        return o.*kind_.payee > 0 && billedWithin(o.BILLDATE, env_.settings);
    }

    void addPrinted() {
        payee_.add(gross_, pay_, rate_);
        report_.add(gross_, pay_, rate_);
    }

    std::string columnHeading() const {
        const std::string w = kind_.payeeWord;
        return w + "CODE   PRONUM   BILLDATE   SHIP    CONS      GROSSREV    " + w + "GROSS    RATE";
    }

    ReportDeclaration declaration() {
        const OrdersRecord& o = st_.ORD;
        const SettlementKind& k = kind_;
        std::vector<Field> header = companyHeading(k.title, frame_.headerDate, env_.settings);
        header.push_back(constant(k.headingLine, 3, columnHeading()));
        header.push_back(rule(k.headingLine + 1, 3, k.ruleLength));
        return {
            .title = k.title.title,
            .source = &orders_,
            .pageLength = k.pageLength,
            .pageHeader = {k.headerLines, std::move(header)},
            .pageFooter = {},
            .beforeRun = [this] { report_.reset(); },
            .take = [this] { return take(); },
            .beforeDetail = [this] { last_.remember(); },
            .detail = {1,
                       {number(1, 13, o.PRONUM, "#####0", Zero::Blank), date(1, 22, o.BILLDATE),
                        number(1, 33, o.SHIPACCT, "####0", Zero::Blank),
                        number(1, 41, o.CONSACCT, "####0", Zero::Blank), gross_.at(1, 49), pay_.at(1, 63),
                        rate_.at(1, 75)}},
            .afterDetail = [this] { addPrinted(); },
            .group =
                GroupBands{
                    .value = [this, &o] { return static_cast<std::int64_t>(o.*kind_.payee); },
                    .heading = {1, {number(1, k.payeeColumn, o.*k.payee, "####0", Zero::Blank)}},
                    .footer = {2,
                               {constant(2, k.payeeLabelColumn, k.payeeTotalsLabel),
                                payee_.gross.at(2, k.payeeGrossColumn), payee_.pay.at(2, k.payeePayColumn),
                                payee_.averageRate.at(2, 75)}},
                    .beforeHeading = [this] { payee_.reset(); },
                    .beforeFooter = [this] { last_.refill(); },
                    .afterFooter = [this] { last_.readStoppedAgain(); },
                },
            .closing = {{6,
                         {constant(3, k.reportLabelColumn, "REPORT TOTALS"), report_.gross.at(3, k.reportGrossColumn),
                          report_.pay.at(3, k.reportPayColumn), constant(4, k.reportLabelColumn, "AVERAGE RATE"),
                          report_.averageRate.at(4, 75)}}},
        };
    }

    const SettlementKind& kind_;
    station::Station& st_;
    ReportEnv& env_;
    ReportFrame frame_;
    KeyOrder orders_;
    LastPrintedOrder last_;
    PrintedAmount gross_{"$##,##0.00"};
    PrintedAmount pay_;
    PrintedAmount rate_{RATE_MASK};
    Totals payee_{"$###,##0.00", "$##,##0.00"};
    Totals report_{"$###,##0.00", "$###,##0.00"};
};

void printSettlement(const SettlementKind& kind, station::Station& st, ReportEnv& env) {
    SettlementRun(kind, st, env).print();
}

}  // namespace

void AGTCOMMRPT(station::Station& st, ReportEnv& env) { printSettlement(AGENTS, st, env); }
void DRVSETRPT(station::Station& st, ReportEnv& env) { printSettlement(DRIVERS, st, env); }
void TLCSETRPT(station::Station& st, ReportEnv& env) { printSettlement(TRIP_LEASE, st, env); }
void BRKSETRPT(station::Station& st, ReportEnv& env) { printSettlement(BROKERAGE, st, env); }

}  // namespace zor::reports
