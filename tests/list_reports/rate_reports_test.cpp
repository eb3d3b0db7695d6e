#include "reports/rate_reports.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "list_reports/report_bench.hpp"
#include "support/station_fixture.hpp"

namespace zor::reports {
namespace {

using data::RatesRecord;
using testing::expectedOutput;
using testing::ReportBench;

Decimal cents(std::int64_t units) { return Decimal::fromUnits(units, 2); }

// A rate whose truckload and less-than-truckload charges all derive from `base` cents,
// so each column shows a different amount; base 0 leaves every charge zero.
void addRate(ReportBench& bench, int rcode, int shipper, const std::string& city, const std::string& state,
             std::int64_t base) {
    bench.add(bench.st->rates, [&](RatesRecord& r) {
        r.RCODE = rcode;
        r.SHIPACCT = static_cast<std::int16_t>(shipper);
        r.CONSACCT = 900;  // neither report prints the consignee, commodity, surcharge or miles
        r.COMMODITY = "FROZEN FOODS";
        r.FSUR = cents(12);
        r.MILES = 350;
        r.STOP = cents(5000);
        r.DESTCITY = city;
        r.DESTST = state;
        r.R24M = cents(base);
        r.R30M = cents(base * 9 / 10);
        r.R36M = cents(base * 8 / 10);
        r.R40M = cents(base * 7 / 10);
        r.FLAT = Decimal(static_cast<long long>(base / 5));
        r.RPM = cents(base / 60);
        r.MIN = cents(base * 5);
        r.L500 = cents(base * 4);
        r.R500 = cents(base * 3);
        r.R1M = cents(base * 2);
        r.R2M = cents(base * 3 / 2);
        r.R3M = cents(base);
        r.R5M = cents(base * 3 / 4);
        r.R10M = cents(base / 2);
    });
}

// Shippers out of order, three rates of one shipper in the order they were added, a
// shipper that is not on file, a rate with every charge zero and one without destination.
void addSmallRateFile(ReportBench& bench) {
    testing::addAccount(*bench.st, 100, "ACME FOODS", "DES MOINES", "IA");
    testing::addAccount(*bench.st, 200, "BLUE SKY DAIRY COOPERATIVE", "CEDAR RAPIDS HEIGHTS", "IA");
    addRate(bench, 5001, 200, "OMAHA", "NE", 125);
    addRate(bench, 1001, 100, "CHICAGO", "IL", 16598);
    addRate(bench, 1002, 100, "KANSAS CITY", "MO", 0);
    addRate(bench, 3001, 300, "", "", 240);
    addRate(bench, 999999, 100, "MINNEAPOLIS SAINT PA", "MN", 1);
}

// Four shippers over four pages: the first shipper's footer no longer fits on page 1,
// the second shipper's rates break onto page 3, the fourth shipper's heading no longer
// fits there.
void addLongRateFile(ReportBench& bench) {
    const int ratesOf[] = {27, 27, 22, 1};
    for (int s = 1; s <= 4; ++s) {
        testing::addAccount(*bench.st, s * 100, "SHIPPER " + std::to_string(s), "DES MOINES", "IA");
        for (int i = 1; i <= ratesOf[s - 1]; ++i)
            addRate(bench, s * 1000 + i, s * 100, "CITY " + std::to_string(i), "IA", 100 + i);
    }
}

class RateReportsTest : public ::testing::Test {
protected:
    ReportBench bench;
};

TEST_F(RateReportsTest, EachShipperIsAHeadingTwoLinesPerRateAndFourEmptyLines) {
    addSmallRateFile(bench);
    RATELIST(*bench.st, bench.env);
    EXPECT_EQ(bench.output(), expectedOutput("RATELIST.txt"));
    EXPECT_EQ(bench.settings.device, "LPT1");

    LTL_RATES(*bench.st, bench.env);
    EXPECT_EQ(bench.output(), expectedOutput("LTL_RATES.txt"));
}

TEST_F(RateReportsTest, PagesNeverSplitARateOrAHeadingAndAFooterThatNoLongerFitsStartsAPage) {
    addLongRateFile(bench);
    RATELIST(*bench.st, bench.env);
    EXPECT_EQ(bench.output(), expectedOutput("RATELIST_four_pages.txt"));
    EXPECT_EQ(bench.settings.page, 4);

    LTL_RATES(*bench.st, bench.env);
    EXPECT_EQ(bench.output(), expectedOutput("LTL_RATES_four_pages.txt"));
}

TEST_F(RateReportsTest, AnEmptyRateFilePrintsThePageHeaderAndClosingBandOnly) {
    RATELIST(*bench.st, bench.env);
    EXPECT_EQ(bench.output(), expectedOutput("RATELIST_empty.txt"));
    LTL_RATES(*bench.st, bench.env);
    EXPECT_EQ(bench.output(), expectedOutput("LTL_RATES_empty.txt"));
}

std::string singleSpaced(const std::string& text) {
    static const std::regex blanks(" +");
    return std::regex_replace(text, blanks, " ");
}

// Where each account line and each rate code line stands in a report, with what it names.
std::vector<std::string> groupsAndCodes(const std::string& report) {
    static const std::regex account(R"((\d+) +\(SHIPACCT\) +(.*?) *\r?$)");
    static const std::regex code(R"(\*\*\*RCODE\*\* +(\d*) +\(DESTIN\) *(.*?) *\r?$)");
    std::vector<std::string> found;
    auto lines = testing::linesOf(report);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_search(lines[i], m, account))
            found.push_back(std::to_string(i + 1) + " shipper " + m[1].str() + " " + singleSpaced(m[2].str()));
        else if (std::regex_search(lines[i], m, code))
            found.push_back(std::to_string(i + 1) + " rate " + m[1].str() + " to " + singleSpaced(m[2].str()));
    }
    return found;
}

TEST(RateReports, BothPrintTheSameGroupsAndCodesOnTheSameLines) {
    for (bool longFile : {false, true}) {
        SCOPED_TRACE(longFile ? "four pages" : "one page");
        ReportBench bench;
        longFile ? addLongRateFile(bench) : addSmallRateFile(bench);

        RATELIST(*bench.st, bench.env);
        auto truckload = groupsAndCodes(bench.output());
        LTL_RATES(*bench.st, bench.env);
        auto lessThanTruckload = groupsAndCodes(bench.output());

        EXPECT_EQ(truckload.size(), longFile ? 4u + 77u : 3u + 5u);
        EXPECT_EQ(truckload, lessThanTruckload);
    }
}

}  // namespace
}  // namespace zor::reports
