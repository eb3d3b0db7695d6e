/*
 * Puts six list reports through the same checks by comparing everything they print with stored
 * expected outputs. A table pairs each report with a function that writes a common row into the
 * file that report reads, so one directory of names serves them all. Each parameterized test
 * starts on a bench of its own, adds its rows or none, runs the report and then compares the
 * output. The page break is checked separately, on the driver list alone.
 */
#include "reports/list_reports.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_reports/report_bench.hpp"

namespace zor::reports {
namespace {

using station::Station;
using testing::expectedOutput;
using testing::ReportBench;
using namespace data;

// The fields the listed files have in common, free of each record's own field names and types.
struct Row {
    std::string name, city, state, phone;
    int code;
};

// The template arguments choose the station's file and the two fields whose names differ from
// record to record, the name and the code. CITY, STATE and PHONE1 are written directly, so a
// record type used here must have fields of those names.
template <auto File, auto Name, auto Code>
void addRow(ReportBench& b, const Row& row) {
    b.add(b.st->*File, [&row](auto& r) {
        r.*Name = row.name;
        r.CITY = row.city;
        r.STATE = row.state;
        r.PHONE1 = row.phone;
        r.*Code = static_cast<std::int16_t>(row.code);
    });
}

// The name also picks the expected output file and becomes part of the test's name, so it must
// hold only letters, digits or underscores. headerLines and pageLength serve the empty-file test;
// in every entry they add up to 66 lines.
struct Member {
    const char* name;
    void (*report)(Station&, ReportEnv&);
    void (*add)(ReportBench&, const Row&);
    int headerLines, pageLength;
};

const Member MEMBERS[] = {
    {"DRVLIST", DRVLIST, addRow<&Station::drivers, &DriversRecord::NAME, &DriversRecord::DRVCODE>, 10, 56},
    {"TLCLIST", TLCLIST, addRow<&Station::tlcarriers, &TlCarriersRecord::COMPANY, &TlCarriersRecord::TLCCODE>, 10, 56},
    {"TLDLIST", TLDLIST, addRow<&Station::tldrivers, &TlDriversRecord::NAME, &TlDriversRecord::TLDCODE>, 11, 55},
    {"ALLACCTLIST", ALLACCTLIST, addRow<&Station::accounts, &AccountsRecord::COMPANY, &AccountsRecord::ACCTCODE>, 10,
     56},
    {"BRKLIST", BRKLIST, addRow<&Station::brokers, &BrokersRecord::COMPANY, &BrokersRecord::BRKCODE>, 11, 55},
    {"AGTLIST", AGTLIST, addRow<&Station::agents, &AgentsRecord::NAME, &AgentsRecord::AGTCODE>, 11, 55},
};

// In the order they are added: equal names (letter case aside) print in that order, a blank
// phone and a zero code print blanks, and a name and city fill their columns.
const std::vector<Row> DIRECTORY = {
    {"PRAIRIE HAULING", "DES MOINES", "IA", "(515) 555-1212", 12},
    {"SMITH JOHN", "AMES", "IA", "(515) 232-0400", 31},
    {"ACME TRANSPORT", "OMAHA", "NE", "", 7},
    {"Smith John", "AMES", "IA", "(515) 232-0401", 30},
    {"ZENITH CARTAGE", "COUNCIL BLUFFS", "IA", "(712) 555-0100", 0},
    {"MISSISSIPPI RIVER TOWING", "CEDAR RAPIDS HEIGHTS", "IA", "(319) 555-0199", 32767},
};

// Without this GoogleTest would show the parameter as raw bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

class ListReportsTest : public ::testing::TestWithParam<Member> {
protected:
    ReportBench bench;
};

TEST_P(ListReportsTest, PrintsEveryRecordInNameOrder) {
    const Member& m = GetParam();
    // The rows go in unsorted, so the report has to put ACME first and ZENITH last. SMITH JOHN
    // with code 31 is added before Smith John with code 30 and must stay ahead, which rules out
    // the code as tie-breaker.
    for (const Row& row : DIRECTORY) m.add(bench, row);
    m.report(*bench.st, bench.env);
    EXPECT_EQ(bench.output(), expectedOutput(std::string(m.name) + ".txt"));
    EXPECT_EQ(bench.settings.device, "LPT1");
}

TEST_P(ListReportsTest, AnEmptyFilePrintsThePageHeaderOnly) {
    const Member& m = GetParam();
    m.report(*bench.st, bench.env);

    // The carriage return that opened the device, then the member's page header as it heads
    // the full list, the closing carriage return and the empty body of the page.
    std::string full = expectedOutput(std::string(m.name) + ".txt");
    // Each round moves end just past the next line feed, so after headerLines rounds the first end
    // characters are exactly the page header. The stored file must have at least that many lines.
    std::size_t end = 0;
    for (int i = 0; i < m.headerLines; ++i) end = full.find('\n', end) + 1;
    EXPECT_EQ(bench.output(),
              full.substr(0, end) + "\r" + "\r" + std::string(static_cast<std::size_t>(m.pageLength), '\n') + "\r");
}

INSTANTIATE_TEST_SUITE_P(Members, ListReportsTest, ::testing::ValuesIn(MEMBERS),
                         [](const auto& member) { return std::string(member.param.name); });

TEST(ListReportPages, ALongerListRepeatsTheWholePageHeaderOnEveryPage) {
    ReportBench bench;
    // Added from 60 down to 1, so a list in the order of adding would fail. Sixty drivers are more
    // than the 56 body lines of a DRVLIST page, which forces the second page.
    for (int i = 60; i >= 1; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "DRIVER %02d", i);
        addRow<&Station::drivers, &DriversRecord::NAME, &DriversRecord::DRVCODE>(
            bench, {name, "DES MOINES", "IA", "(515) 555-" + std::to_string(1000 + i), i});
    }
    DRVLIST(*bench.st, bench.env);
    EXPECT_EQ(bench.output(), expectedOutput("DRVLIST_two_pages.txt"));
    EXPECT_EQ(bench.settings.page, 2);
}

}  // namespace
}  // namespace zor::reports
