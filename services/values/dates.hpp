#pragma once
// Day numbers: days since 28 December 1800 (1 Jan 1801 = 4, 1 Jan 1990 = 69035); 0 = no date.
// Valid dates run from 1 January 1801 to 31 December 2099.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace zor::dates {

struct Ymd {
    int year = 0, month = 0, day = 0;
    friend bool operator==(const Ymd&, const Ymd&) = default;
};

// A year below 100 is taken as 1900 + year. nullopt when the date is not valid.
std::optional<std::int32_t> dayNumber(int year, int month, int day);
// The calendar date of a day number (0 or out of range gives {0,0,0}).
Ymd fromDayNumber(std::int32_t day);
bool isLeap(int year);

// Two-digit years typed on a screen: the century that puts the date nearest to today,
// within 50 years back or 49 ahead.
int expandTypedYear(int twoDigitYear, std::int32_t today);

// A date typed on a screen: "m/d/yy", " 6/30/25", "06/30/2025" or "063025"; a two-digit year
// is expanded as above. 0 for a blank (or all-zero) entry, nullopt when it is not a valid date.
std::optional<std::int32_t> parseTyped(std::string_view text, std::int32_t today);

// Today from the clock; tests replace the source.
std::int32_t today();
void setTodaySource(std::function<std::int32_t()> source);  // empty function restores the clock

}  // namespace zor::dates
