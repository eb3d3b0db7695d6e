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

TEST_F(OrderReportTest, NoOrderInRangePrintsThePageHeaderAndClosingBandOnly) {
    bench.settings.G_STARTDATE = day(5, 1, 2024);
    bench.settings.G_ENDDATE = day(5, 31, 2024);
    expectOutput("shipactiv_none_in_range.txt", print(SHIPACTIV, sample()));
}

// More orders of one shipper than a page holds: the new page has the page header only, and
// the account total adds every printed order.
TEST_F(OrderReportTest, APageBreakInsideAnAccountRepeatsOnlyThePageHeader) {
    testing::OrderFiles files{{"ACCOUNTS.DAT", "accounts.csv"}};
    shell::Station& st = *files.st;
    st.orders.beginBulk();
    for (int i = 1; i <= 70; ++i) {
        st.orders.clear();
        st.ORD.PRONUM = 5000 + i;
        st.ORD.SHIPACCT = 100;
        st.ORD.CONSACCT = 200;
        st.ORD.BILLDATE = day(3, 10, 2024);
        st.ORD.TOTALBILL = Decimal(i);
        st.orders.bulkAdd();
    }
    st.orders.commitBulk();
    ASSERT_EQ(st.orders.error(), files::OK) << st.orders.errorText();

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
