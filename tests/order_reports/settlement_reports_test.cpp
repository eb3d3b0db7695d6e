#include "reports/settlement_reports.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "order_reports/order_report_fixture.hpp"

namespace zor::reports {
namespace {

using testing::day;
using testing::OrderReportTest;

struct Run {
    const char* name;
    ReportProc report;
    const char* expected;
};
void PrintTo(const Run& run, std::ostream* os) { *os << run.name; }

// The sample covers: agent 7's orders of 150.00 and 400.00 with commissions of 15.00 and
// 8.00 (rates .10 and .02, average .06); an order with every payee 0 (1015); a driver's order
// without revenue (1004: $0.00 and .00, counted in the average); rates of 1/3 and an average
// of .315 (driver 5); a broker's rate of 1.20 (asterisks) and a gross revenue of 100,599.00
// that does not fit its mask; orders just outside the range.
class SettlementReportTest : public OrderReportTest, public ::testing::WithParamInterface<Run> {};

TEST_P(SettlementReportTest, PrintsTheSampleAsItsBandsSay) {
    expectOutput(GetParam().expected, print(GetParam().report, sample()));
}

INSTANTIATE_TEST_SUITE_P(Reports, SettlementReportTest,
                         ::testing::Values(Run{"AGTCOMMRPT", AGTCOMMRPT, "agtcommrpt.txt"},
                                           Run{"DRVSETRPT", DRVSETRPT, "drvsetrpt.txt"},
                                           Run{"TLCSETRPT", TLCSETRPT, "tlcsetrpt.txt"},
                                           Run{"BRKSETRPT", BRKSETRPT, "brksetrpt.txt"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(OrderReportTest, NoOrderInRangePrintsThePageHeaderAndZeroReportTotals) {
    bench.settings.startDate = day(5, 1, 2024);
    bench.settings.endDate = day(5, 31, 2024);
    expectOutput("agtcommrpt_none_in_range.txt", print(AGTCOMMRPT, sample()));
}

// More orders of one broker than a page holds: the new page starts with the page header and
// its column heading, and goes on with details without the payee heading.
TEST_F(OrderReportTest, APageBreakInsideAPayeeRepeatsThePageHeaderWithItsColumnHeading) {
    testing::DataDir dataDir;
    testing::HeadlessStation headless{dataDir};
    station::Station& st = headless.st;
    testing::addOrders(st, 60, [](data::OrdersRecord& o, int i) {
        o.PRONUM = 7000 + i;
        o.SHIPACCT = 100;
        o.CONSACCT = 200;
        o.BILLDATE = day(3, 10, 2024);
        o.REV2 = Decimal(100);
        o.BRKCODE = 31;
        o.BRKGROSS = Decimal(i);
    });

    auto lines = testing::linesOf(print(BRKSETRPT, st));
    const std::string heading = "  BRKCODE   PRONUM   BILLDATE   SHIP    CONS      GROSSREV    BRKGROSS    RATE\r";
    // A carriage return, then page 1: header (8), payee heading, 57 details;
    // page 2: header, 3 details, payee totals (2), report totals (6), the body filled to 58.
    ASSERT_EQ(lines.size(), 2u * 66 + 1);
    EXPECT_EQ(lines[1], "\r                      BROKERAGE SETTLEMENT REPORT  4/02/24\r");
    EXPECT_EQ(lines[5], heading);
    EXPECT_EQ(lines[8], "     31\r");
    EXPECT_EQ(lines[65], "              7057    3/10/24     100     200      $100.00        $57.00  .57\r");
    EXPECT_EQ(lines[66], "\r\r") << "the page footer: the carriage return of the filling, then the footer's";
    EXPECT_EQ(lines[67], "\r                      BROKERAGE SETTLEMENT REPORT  4/02/24\r");
    EXPECT_EQ(lines[71], heading);
    EXPECT_EQ(lines[74], "              7058    3/10/24     100     200      $100.00        $58.00  .58\r");
    EXPECT_EQ(lines[78], "\r                               PER BRK TOTALS    $6,000.00     $1,830.00  .31\r");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "     31\r"), 1);
}

}  // namespace
}  // namespace zor::reports
