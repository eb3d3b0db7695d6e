/*
 * Checks the conversion between calendar dates and day numbers in both directions, against a fixed
 * table and against std::chrono for each day of the supported range. The tests of typed input
 * build on that conversion: they pass a known day as today, which settles the century of a
 * two-digit year. The last test swaps the shared source of today's date and then compares the
 * restored one with the system clock.
 */
#include "services/values/dates.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace zor::dates {
namespace {

// Days from 28 December 1800 by the standard library's calendar, a check independent of ours.
std::int32_t calendarDays(int y, int m, int d) {
    using namespace std::chrono;
    // 28 December 1800 itself is day 0, which makes 1 January 1801 day 4, the first number that
    // has a date.
    auto days = sys_days{year{y} / m / d} - sys_days{year{1800} / 12 / 28};
    return static_cast<std::int32_t>(days.count());
}

// Replaces the clock for one test and puts it back afterwards.
struct FixedToday {
    explicit FixedToday(std::int32_t day) {
        setTodaySource([day] { return day; });
    }
    // An empty source brings the clock back. An earlier replacement is not saved, so a second
    // FixedToday inside the first would end with the clock, not with the outer day.
    ~FixedToday() { setTodaySource({}); }
};

// clang-format off
TEST(DayNumber, KnownDates) {
    struct Case { int y, m, d; std::int32_t day; };
    const Case cases[] = {
        {1801, 1, 1, 4},      {1990, 1, 1, 69035},  {2000, 1, 1, 72687},  {2099, 12, 31, 109211},
        {1900, 2, 28, 36221}, {1900, 3, 1, 36222},  {2000, 2, 29, 72746}, {2000, 3, 1, 72747},
        {1991, 5, 1, 69520},  {1804, 2, 29, 1158},  {1804, 3, 1, 1159},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayNumber(c.y, c.m, c.d), c.day) << c.y << '-' << c.m << '-' << c.d;
        EXPECT_EQ(calendarDays(c.y, c.m, c.d), c.day) << "table entry itself is wrong";
        EXPECT_EQ(fromDayNumber(c.day), (Ymd{c.y, c.m, c.d}));
    }
}
// clang-format on

TEST(DayNumber, TwoDigitYearIsNineteenHundreds) {
    EXPECT_EQ(dayNumber(90, 1, 1), 69035);
    EXPECT_EQ(dayNumber(0, 3, 1), dayNumber(1900, 3, 1));
    EXPECT_EQ(dayNumber(99, 12, 31), dayNumber(1999, 12, 31));
}

TEST(DayNumber, InvalidDatesFail) {
    struct Case {
        int y, m, d;
    };
    const Case cases[] = {
        {1900, 2, 29}, {2100, 1, 1},  {2100, 12, 31}, {1800, 12, 31}, {1999, 2, 29}, {2000, 2, 30}, {1990, 4, 31},
        {1990, 13, 1}, {1990, 0, 10}, {1990, 1, 0},   {1990, 1, 32},  {-5, 1, 1},    {100, 1, 1},
    };
    for (const auto& c : cases) EXPECT_FALSE(dayNumber(c.y, c.m, c.d).has_value()) << c.y << '-' << c.m << '-' << c.d;
}

TEST(DayNumber, EveryDayOfTheRangeRoundTripsAndAgreesWithTheCalendar) {
    // This is day 3, one before the range starts, so the first pass already sees the year grow.
    Ymd previous{1800, 12, 31};
    for (std::int32_t day = 4; day <= 109211; ++day) {
        Ymd d = fromDayNumber(day);
        ASSERT_EQ(dayNumber(d.year, d.month, d.day), day) << d.year << '-' << d.month << '-' << d.day;
        ASSERT_EQ(calendarDays(d.year, d.month, d.day), day);
        // One field has to grow at each step: from 31 January to 1 February it is the month, from
        // 31 December to 1 January only the year.
        ASSERT_TRUE(d.year > previous.year || d.month > previous.month || d.day > previous.day);
        previous = d;
    }
    EXPECT_EQ(previous, (Ymd{2099, 12, 31}));
}

TEST(DayNumber, OutsideTheRangeHasNoDate) {
    for (std::int32_t day : {0, 1, 3, -1, 109212, 2'000'000}) EXPECT_EQ(fromDayNumber(day), Ymd{}) << day;
}

TEST(Leap, GregorianRule) {
    EXPECT_TRUE(isLeap(2000));
    EXPECT_TRUE(isLeap(1996));
    EXPECT_FALSE(isLeap(1900));
    EXPECT_FALSE(isLeap(2100));
    EXPECT_FALSE(isLeap(1999));
}

// clang-format off
TEST(TypedYear, NearestCenturyFiftyBackFortyNineAhead) {
    // Seen from 2026 the window runs from 1976 to 2075, so 75 becomes 2075 and 76 becomes 1976.
    // Seen from 1990 it runs from 1940 to 2039, which puts 39 and 40 a century apart.
    const std::int32_t mid2026 = *dayNumber(2026, 6, 15);
    struct Case { int typed; std::int32_t today; int year; };
    const Case cases[] = {
        {25, mid2026, 2025}, {26, mid2026, 2026}, {75, mid2026, 2075}, {76, mid2026, 1976},
        {0, mid2026, 2000},  {99, mid2026, 1999}, {50, *dayNumber(1990, 1, 1), 1950},
        {39, *dayNumber(1990, 1, 1), 2039},       {40, *dayNumber(1990, 1, 1), 1940},
        {1991, mid2026, 1991},                    // four digits are taken as typed
        {25, 0, 1925},                            // no today to go by
    };
    for (const auto& c : cases) EXPECT_EQ(expandTypedYear(c.typed, c.today), c.year) << c.typed;
}
// clang-format on

// clang-format off
TEST(TypedDate, ParsesScreenEntries) {
    const std::int32_t in2026 = *dayNumber(2026, 1, 10);
    // Two results without a date are kept apart: nullopt refuses the entry, while 0 stands for a
    // field left blank or filled with zeros.
    struct Case { const char* text; std::optional<std::int32_t> day; };
    const Case cases[] = {
        {"06/30/25", dayNumber(2025, 6, 30)},   {" 6/30/25", dayNumber(2025, 6, 30)},
        {"6/30/2025", dayNumber(2025, 6, 30)},  {"063025", dayNumber(2025, 6, 30)},
        {"06302025", dayNumber(2025, 6, 30)},   {"12/31/80", dayNumber(1980, 12, 31)},
        {"02/29/1900", std::nullopt},           {"13/01/25", std::nullopt},
        {"1/1/2100", std::nullopt},             {"1/1", std::nullopt},
        {"1/1/1/1", std::nullopt},              {"ab/cd/ef", std::nullopt},
        {"1/1/099", std::nullopt},              {"", 0},
        {"  /  /  ", 0},                        {" 0/00/00", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseTyped(c.text, in2026), c.day) << '"' << c.text << '"';
}
// clang-format on

TEST(Today, ComesFromTheReplaceableSource) {
    {
        FixedToday fixed(69520);
        EXPECT_EQ(today(), 69520);
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    std::int32_t clock = *dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    EXPECT_LE(std::abs(today() - clock), 1);  // the clock again, give or take midnight
}

}  // namespace
}  // namespace zor::dates
