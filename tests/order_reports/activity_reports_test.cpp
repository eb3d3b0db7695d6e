#include "reports/activity_reports.hpp"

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

// The sample covers: a missing shipper (400) and consignee (400), bill dates on both ends of
// the range and just outside it, a shipper (300) with no order in range, a zero total bill,
// and an account total of 99,999.99 + 1,250.00 + 300.00.
class ActivityReportTest : public OrderReportTest, public ::testing::WithParamInterface<Run> {};

TEST_P(ActivityReportTest, PrintsTheSampleAsItsBandsSay) {
    expectOutput(GetParam().expected, print(GetParam().report, sample()));
}

INSTANTIATE_TEST_SUITE_P(Reports, ActivityReportTest,
                         ::testing::Values(Run{"SHIPACTIV", SHIPACTIV, "shipactiv.txt"},
                                           Run{"CONSACTIV", CONSACTIV, "consactiv.txt"},
                                           Run{"BILLACTIV", BILLACTIV, "billactiv.txt"}),
                         [](const auto& p) { return std::string(p.param.name); });

// No order in the range, or a range that ends before it starts: headings and a zero total,
// but no detail line; the account heading names no account.
TEST_P(ActivityReportTest, NoOrderInRangePrintsABlankAccountWithAZeroTotal) {
    std::string expected = GetParam().expected;
    expected.insert(expected.find(".txt"), "_none_in_range");
    struct Range {
        const char* what;
        std::int32_t start, end;
    };
    for (const Range& range : {Range{"a month without orders", day(5, 1, 2024), day(5, 31, 2024)},
                               Range{"the end before the start", day(3, 31, 2024), day(3, 1, 2024)}}) {
        SCOPED_TRACE(range.what);
        bench.settings.startDate = range.start;
        bench.settings.endDate = range.end;
        expectOutput(expected, print(GetParam().report, sample()));
    }
}

// More orders of one shipper than a page holds: the new page has the page header only, and
// the account total adds every printed order.
TEST_F(OrderReportTest, APageBreakInsideAnAccountRepeatsOnlyThePageHeader) {
    testing::DataDir dataDir;
    testing::HeadlessStation headless{dataDir};
    station::Station& st = headless.st;
    testing::addAccount(st, 100, "ACME FOODS", "DES MOINES", "IA");
    testing::addAccount(st, 200, "BLUE RIVER MILLS", "OMAHA", "NE");
    testing::addOrders(st, 70, [](data::OrdersRecord& o, int i) {
        o.PRONUM = 5000 + i;
        o.SHIPACCT = 100;
        o.CONSACCT = 200;
        o.BILLDATE = day(3, 10, 2024);
        o.TOTALBILL = Decimal(i);
    });

    auto lines = testing::linesOf(print(SHIPACTIV, st));
    // A carriage return, then page 1: header (6), account heading (4), 56 details;
    // page 2: header, 14 details, the account total (4), the body filled to 60 lines.
    ASSERT_EQ(lines.size(), 2u * 66 + 1);
    EXPECT_EQ(lines[2], "\r                        SHIPPER ACTIVITY REPORT  4/02/24\r");
    EXPECT_EQ(lines[65], "              5056  DES MOINES           IA OMAHA                NE      $56.00\r");
    EXPECT_EQ(lines[66], "\r\r") << "the page footer: the carriage return of the filling, then the footer's";
    EXPECT_EQ(lines[68], "\r                        SHIPPER ACTIVITY REPORT  4/02/24\r");
    EXPECT_EQ(lines[72], "              5057  DES MOINES           IA OMAHA                NE      $57.00\r");
    EXPECT_EQ(lines[85], "              5070  DES MOINES           IA OMAHA                NE      $70.00\r");
    EXPECT_EQ(lines[87], "\r                                       TOTAL BILLING THIS PERIOD      $2,485.00\r");
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "  SHIPACCT  PRONUM  ORIGIN                  DESTINATION           TOTAL BILL\r"),
              1);
}

}  // namespace
}  // namespace zor::reports
