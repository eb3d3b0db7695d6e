// The documents expired or due: which dates count, the report's whole output, its page break
// and its empty form.
#include "reports/expiring_documents_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_reports/report_bench.hpp"
#include "station/expiring_documents.hpp"

namespace zor::reports {
namespace {

using station::DueDocument;
using station::Expiry;
using testing::expectedOutput;
using testing::ReportBench;
using namespace data;

// The result of dayNumber is dereferenced unchecked, so only real calendar dates may be passed.
std::int32_t day(int y, int m, int d) { return *dates::dayNumber(y, m, d); }
// The reports are not given this date as an argument, so it has to stay equal to the bench's own
// today, or the offsets below would no longer match the stored outputs.
const std::int32_t TODAY = day(2026, 3, 5);  // the bench's today

// Keeps its own copy of the document's name, so an entry does not depend on the DueDocument handed
// to the callback. The defaulted comparison is what lets EXPECT_EQ compare whole lists, order
// included.
struct Found {
    std::string what;
    int daysLeft;
    std::int16_t code;
    bool operator==(const Found&) const = default;
};
// GoogleTest finds this by its name and argument type and uses it in failure messages: a DOT date
// one day past on code 1 prints as "DOT -1 #1".
void PrintTo(const Found& f, std::ostream* os) { *os << f.what << " " << f.daysLeft << " #" << f.code; }

// Collects in the order in which forEachDueDocument reports, so the tests check that order too.
std::vector<Found> found(station::Station& st, int daysAhead) {
    std::vector<Found> out;
    station::forEachDueDocument(st, TODAY, daysAhead, [&out](const DueDocument& d) {
        out.push_back({std::string(d.what), d.daysLeft, d.code});
    });
    return out;
}

// The member pointer chooses which single date of the driver is set; with a null pointer none is.
// A when of 0 stands for no date.
void addDriver(ReportBench& b, int code, std::string_view name, DateField DriversRecord::*date, std::int32_t when,
               std::string_view phone = "") {
    b.add(b.st->drivers, [&](DriversRecord& r) {
        r.DRVCODE = static_cast<std::int16_t>(code);
        r.NAME = name;
        r.PHONE1 = phone;
        if (date) r.*date = when;
    });
}

// The counterpart of addDriver for carriers, whose dates are in the records of the brokers file.
void addCarrier(ReportBench& b, int code, std::string_view name, DateField BrokersRecord::*date, std::int32_t when,
                std::string_view phone = "") {
    b.add(b.st->brokers, [&](BrokersRecord& r) {
        r.BRKCODE = static_cast<std::int16_t>(code);
        r.COMPANY = name;
        r.PHONE1 = phone;
        if (date) r.*date = when;
    });
}

// Each of the seven dates, on five holders: expired yesterday, due today, due on the last of
// the 30 days ahead, one day beyond them, and no date. Holders are named so that name order
// is code order.
struct Kind {
    // Exactly one of the two pointers is set in each entry, and it decides whether the holders are
    // added as drivers or as carriers.
    const char* what;
    DateField DriversRecord::*driverDate = nullptr;
    DateField BrokersRecord::*carrierDate = nullptr;
};
// clang-format off
const Kind KINDS[] = {
    {"DOT", &DriversRecord::DOTXDATE},         {"LICENSE", &DriversRecord::LICXDATE},
    {"PHYSICAL", &DriversRecord::PHYSXDATE},   {"TEST", &DriversRecord::TESTXDATE},
    {"INSURANCE", &DriversRecord::INSXDATE},   {"LIABILITY", nullptr, &BrokersRecord::LIABXDATE},
    {"CARGO", nullptr, &BrokersRecord::CARGOXDATE},
};
// clang-format on

TEST(ExpiringDocuments, EachDateCountsWhenExpiredOrDueWithinTheDaysAhead) {
    for (const Kind& k : KINDS) {
        SCOPED_TRACE(k.what);
        // A new bench for each kind lets codes 1 to 5 be used again and keeps the dates of the
        // kind before out of the result.
        ReportBench bench;
        const std::int32_t dates[] = {TODAY - 1, TODAY, TODAY + 30, TODAY + 31, 0};
        for (int i = 0; i < 5; ++i) {
            const std::string name = "HOLDER " + std::to_string(i + 1);
            if (k.driverDate) addDriver(bench, i + 1, name, k.driverDate, dates[i]);
            else addCarrier(bench, i + 1, name, k.carrierDate, dates[i]);
        }
        EXPECT_EQ(found(*bench.st, 30), (std::vector<Found>{{k.what, -1, 1}, {k.what, 0, 2}, {k.what, 30, 3}}));
        // With no days ahead the document due today still counts, while the one 30 days off drops
        // out.
        EXPECT_EQ(found(*bench.st, 0), (std::vector<Found>{{k.what, -1, 1}, {k.what, 0, 2}}));
        const station::DueCounts counts = station::countDueDocuments(*bench.st, TODAY, 30);
        EXPECT_EQ(counts.expired, 1);
        // Due today and due in 30 days count as due; the one from yesterday counts as expired
        // only.
        EXPECT_EQ(counts.due, 2);
    }
}

// One driver with three dates gives two entries under the same code 7; the test date, 200 days
// off, lies beyond the 30 days.
TEST(ExpiringDocuments, EveryDocumentOfAHolderCountsOnItsOwn) {
    ReportBench bench;
    bench.add(bench.st->drivers, [](DriversRecord& r) {
        r.DRVCODE = 7;
        r.NAME = "TWO PAPERS";
        r.LICXDATE = TODAY + 10;
        r.DOTXDATE = TODAY - 100;
        r.TESTXDATE = TODAY + 200;
    });
    EXPECT_EQ(found(*bench.st, 30), (std::vector<Found>{{"DOT", -100, 7}, {"LICENSE", 10, 7}}));
}

// From 28 February to 1 March is 2 days in 2028 but 1 day in 2027. From 1 March 2024 to 1 March
// 2025 is 365 days, as the leap day of 2024 is already past. The first case also shows that
// daysLeft is filled in for a date too far ahead to be due.
TEST(ExpiringDocuments, DaysLeftCountLeapDaysAndSayWhatTheFormShows) {
    struct Case {
        std::int32_t date, today;
        int daysAhead;
        Expiry kind;
        int daysLeft;
        const char* message;
    } cases[] = {
        {day(2028, 3, 1), day(2028, 2, 28), 1, Expiry::None, 2, ""},  // 2028 has a 29 February
        {day(2028, 3, 1), day(2028, 2, 28), 2, Expiry::Due, 2, "DOCUMENT EXPIRES IN 2 DAYS"},
        {day(2027, 3, 1), day(2027, 2, 28), 1, Expiry::Due, 1, "DOCUMENT EXPIRES IN 1 DAY"},
        {day(2028, 2, 29), day(2028, 2, 29), 0, Expiry::Due, 0, "DOCUMENT EXPIRES TODAY"},
        {day(2028, 2, 29), day(2028, 3, 1), 30, Expiry::Expired, -1, "DOCUMENT EXPIRED"},
        {day(2025, 3, 1), day(2024, 3, 1), 365, Expiry::Due, 365, "DOCUMENT EXPIRES IN 365 DAYS"},
        {0, day(2028, 3, 1), 365, Expiry::None, 0, ""},
    };
    for (const Case& c : cases) {
        const station::ExpiryState s = station::expiryOf(c.date, c.today, c.daysAhead);
        EXPECT_EQ(s.kind, c.kind) << c.message;
        // Without a date the days left have no meaning, so they are not compared.
        if (c.date != 0) {
            EXPECT_EQ(s.daysLeft, c.daysLeft) << c.message;
        }
        EXPECT_EQ(station::expiryMessage(s), c.message);
    }
}

// Two drivers and two carriers: soonest first, equal dates by name, the counts at the end.
TEST(ExpiringDocumentsReport, ListsSoonestFirstThenByNameAndCountsAtTheEnd) {
    // Six of the seven dates fall inside the 30 days, WALKER's insurance at 90 being left out.
    // Soonest first gives BLUE STAR (-400), WALKER (-3), ANDERSON and ZEPHYR (both today), then
    // ANDERSON and WALKER (both 12). The two ties make the name order visible, once between a
    // driver and a carrier and once between two drivers.
    ReportBench bench;
    bench.add(bench.st->drivers, [](DriversRecord& r) {
        r.DRVCODE = 12;
        r.NAME = "WALKER SAM";
        r.PHONE1 = "(515) 555-0142";
        r.DOTXDATE = TODAY - 3;
        r.PHYSXDATE = TODAY + 12;
        r.INSXDATE = TODAY + 90;
    });
    bench.add(bench.st->drivers, [](DriversRecord& r) {
        r.DRVCODE = 3;
        r.NAME = "ANDERSON LEE";
        r.LICXDATE = TODAY;
        r.TESTXDATE = TODAY + 12;
    });
    addCarrier(bench, 501, "BLUE STAR CARRIERS", &BrokersRecord::CARGOXDATE, TODAY - 400, "(402) 555-7788");
    addCarrier(bench, 77, "ZEPHYR FREIGHT", &BrokersRecord::LIABXDATE, TODAY);
    EXPDOCRPT(*bench.st, bench.env, 30);
    EXPECT_EQ(bench.output(), expectedOutput("EXPDOCRPT.txt"));
}

TEST(ExpiringDocumentsReport, ALongListBreaksItsPageUnderTheWholeHeader) {
    ReportBench bench;
    for (int i = 1; i <= 60; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "DRIVER %02d", i);
        // The remainder spreads the 60 drivers over seven days, all within the 30. Drivers 7, 14
        // and on to 56 share today's date, so the names have to order them; the two-digit numbers
        // keep name order and number order the same.
        addDriver(bench, i, name, &DriversRecord::DOTXDATE, TODAY + i % 7);
    }
    EXPDOCRPT(*bench.st, bench.env, 30);
    EXPECT_EQ(bench.output(), expectedOutput("EXPDOCRPT_two_pages.txt"));
    EXPECT_EQ(bench.settings.page, 2);
}

TEST(ExpiringDocumentsReport, NothingDuePrintsTheHeadingAndZeroCounts) {
    ReportBench bench;
    // One day beyond the 30, so the file holds a record but the report has nothing to list.
    addDriver(bench, 1, "FAR AHEAD", &DriversRecord::DOTXDATE, TODAY + 31);
    EXPDOCRPT(*bench.st, bench.env, 30);
    EXPECT_EQ(bench.output(), expectedOutput("EXPDOCRPT_none.txt"));
}

}  // namespace
}  // namespace zor::reports
