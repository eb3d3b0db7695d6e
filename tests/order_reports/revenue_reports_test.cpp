#include "reports/revenue_reports.hpp"

#include <gtest/gtest.h>

#include "order_reports/order_report_fixture.hpp"

namespace zor::reports {
namespace {

using testing::day;
using testing::OrderReportTest;

// The sample's orders in range, in PRO-number order, one with a gross revenue too large for
// its mask; and the ready ones without a bill date: one partly paid, one paid in full, one
// overpaid; "YES" orders with a bill date and a "NO" order are not listed.
TEST_F(OrderReportTest, RevenueByDatesPrintsTheSample) { expectOutput("dayrevrpt.txt", print(DAYREVRPT, sample())); }

TEST_F(OrderReportTest, RevenueByDatesWithNoOrderInRangePrintsZeroTotals) {
    bench.settings.startDate = day(3, 31, 2024);
    bench.settings.endDate = day(3, 1, 2024);
    expectOutput("dayrevrpt_none_in_range.txt", print(DAYREVRPT, sample()));
}

TEST_F(OrderReportTest, ReadyToBillPrintsTheSample) {
    bench.settings.startDate = bench.settings.endDate = 0;  // the range plays no part
    expectOutput("readybillrpt.txt", print(READYBILLRPT, sample()));
}

// Balances that cancel out: the total prints blank.
TEST_F(OrderReportTest, ReadyToBillWithBalancesThatCancelOutPrintsABlankTotal) {
    testing::DataDir dataDir;
    testing::HeadlessStation headless{dataDir};
    station::Station& st = headless.st;
    testing::addOrders(st, 2, [](data::OrdersRecord& o, int i) {
        o.PRONUM = 8000 + i;
        o.READYBILL = "YES";
        o.TOTALBILL = Decimal(40);
        o.AMTPAID = Decimal(i == 1 ? 0 : 80);
    });
    auto ready = testing::linesOf(print(READYBILLRPT, st));
    ASSERT_EQ(ready.size(), 67u);
    EXPECT_EQ(ready[9],
              std::string(11, ' ') + "8001" + std::string(37, ' ') + "YES" + std::string(12, ' ') + "$40.00\r");
    EXPECT_EQ(ready[10],
              std::string(11, ' ') + "8002" + std::string(37, ' ') + "YES" + std::string(11, ' ') + "-$40.00\r");
    EXPECT_EQ(ready[13], "\r" + std::string(33, ' ') + "TOTAL BILLING FOR TODAY" + std::string(17, ' ') + "\r");
}

}  // namespace
}  // namespace zor::reports
