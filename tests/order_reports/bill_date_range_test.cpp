// The eight reports over a range of bill dates take the orders billed within it. An order not
// billed yet has no bill date (0) and lies in no range, also when a date of the range is left
// empty (0): the sample's unbilled orders 1011 to 1014 never print in these reports.
#include <gtest/gtest.h>

#include "order_reports/order_report_fixture.hpp"
#include "reports/activity_reports.hpp"
#include "reports/revenue_reports.hpp"
#include "reports/settlement_reports.hpp"

namespace zor::reports {
namespace {

using testing::day;
using testing::OrderReportTest;

struct BillDateReport {
    const char* name;
    ReportProc report;
};
void PrintTo(const BillDateReport& r, std::ostream* os) { *os << r.name; }

class BillDateRangeTest : public OrderReportTest, public ::testing::WithParamInterface<BillDateReport> {
protected:
    std::string printOver(std::int32_t start, std::int32_t end) {
        bench.settings.startDate = start;
        bench.settings.endDate = end;
        return print(GetParam().report, sample());
    }
};

// The first day there is (day 1) takes every billed order as an empty start date does.
TEST_P(BillDateRangeTest, AnEmptyDateTakesNoUnbilledOrder) {
    const std::int32_t firstDay = 1;
    struct Case {
        const char* name;
        std::int32_t start, end;
        std::int32_t sameAsStart, sameAsEnd;
    };
    const Case cases[] = {
        {"no dates at all: no order", 0, 0, firstDay, 0},
        {"no start date: the orders billed up to the end", 0, day(3, 31, 2024), firstDay, day(3, 31, 2024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printOver(c.start, c.end), printOver(c.sameAsStart, c.sameAsEnd));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, BillDateRangeTest,
    ::testing::Values(BillDateReport{"DAYREVRPT", DAYREVRPT}, BillDateReport{"SHIPACTIV", SHIPACTIV},
                      BillDateReport{"BILLACTIV", BILLACTIV}, BillDateReport{"CONSACTIV", CONSACTIV},
                      BillDateReport{"AGTCOMMRPT", AGTCOMMRPT}, BillDateReport{"BRKSETRPT", BRKSETRPT},
                      BillDateReport{"TLCSETRPT", TLCSETRPT}, BillDateReport{"DRVSETRPT", DRVSETRPT}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zor::reports
