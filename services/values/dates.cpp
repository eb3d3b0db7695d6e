#include "services/values/dates.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <string>
#include <utility>

namespace zor::dates {

namespace {

constexpr int FIRST_YEAR = 1801;
constexpr int LAST_YEAR = 2099;
constexpr std::array<int, 12> MONTH_START = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int, 12> MONTH_LENGTH = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int monthLength(int year, int month) {
    return month == 2 && leapYear(year) ? 29 : MONTH_LENGTH[static_cast<std::size_t>(month - 1)];
}

// The day-number formula itself, for a date already known to be valid.
constexpr std::int32_t formula(int year, int month, int day) {
    int n = (year - FIRST_YEAR) * 1461 / 4 + MONTH_START[static_cast<std::size_t>(month - 1)] + day + 3;
    if (year > 1900) --n;
    if (month > 2 && leapYear(year)) ++n;
    return n;
}

// The day number of every 1 January from FIRST_YEAR to the year after LAST_YEAR: a report
// turns a few day numbers into dates for every record it prints.
constexpr auto YEAR_START = [] {
    std::array<std::int32_t, LAST_YEAR - FIRST_YEAR + 2> starts{};
    for (int y = FIRST_YEAR; y <= LAST_YEAR + 1; ++y) starts[static_cast<std::size_t>(y - FIRST_YEAR)] = formula(y, 1, 1);
    return starts;
}();

std::function<std::int32_t()>& todaySource() {
    static std::function<std::int32_t()> source;
    return source;
}

std::int32_t clockToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(0);
}

}  // namespace

bool isLeap(int year) { return leapYear(year); }

std::optional<std::int32_t> dayNumber(int year, int month, int day) {
    if (year >= 0 && year < 100) year += 1900;
    if (year < FIRST_YEAR || year > LAST_YEAR || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > monthLength(year, month)) return std::nullopt;
    return formula(year, month, day);
}

Ymd fromDayNumber(std::int32_t day) {
    if (day < YEAR_START.front() || day >= YEAR_START.back()) return {};
    // Within a year of the answer: the years average 1461/4 days.
    auto at = static_cast<std::size_t>(std::clamp((day - 4) * 4 / 1461, 0, LAST_YEAR - FIRST_YEAR));
    while (at > 0 && YEAR_START[at] > day) --at;
    while (YEAR_START[at + 1] <= day) ++at;
    const int year = FIRST_YEAR + static_cast<int>(at);
    // A month starts its MONTH_START days after the year, a day later from March in a leap
    // year. No month is longer than 31 days, so a 31st of the days into the year is the month
    // or the one before it.
    const int intoYear = day - YEAR_START[at];
    const int leapDay = YEAR_START[at + 1] - YEAR_START[at] - 365;
    auto monthStart = [leapDay](int m) { return MONTH_START[static_cast<std::size_t>(m)] + (m >= 2 ? leapDay : 0); };
    int month = intoYear / 31;  // from 0
    if (month < 11 && monthStart(month + 1) <= intoYear) ++month;
    return {year, month + 1, intoYear - monthStart(month) + 1};
}

int expandTypedYear(int twoDigitYear, std::int32_t today) {
    if (twoDigitYear < 0 || twoDigitYear > 99) return twoDigitYear;
    int current = fromDayNumber(today).year;
    if (current == 0) return 1900 + twoDigitYear;
    int year = current / 100 * 100 + twoDigitYear;
    if (year > current + 49) year -= 100;
    if (year < current - 50) year += 100;
    return year;
}

std::optional<std::int32_t> parseTyped(std::string_view text, std::int32_t today) {
    std::array<int, 3> part{};
    std::array<int, 3> width{};
    std::size_t n = 0;
    bool inNumber = false, anyDigit = false;
    std::string digitsOnly;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!inNumber && n == 3) return std::nullopt;
            if (!inNumber) ++n;
            inNumber = true;
            anyDigit = true;
            part[n - 1] = part[n - 1] * 10 + (c - '0');
            if (++width[n - 1] > 8) return std::nullopt;
            digitsOnly += c;
        } else if (c == '/' || c == '-' || c == '.' || c == ' ') {
            inNumber = false;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) return 0;
    if (n == 1 && (width[0] == 6 || width[0] == 8)) {  // mmddyy or mmddyyyy run together
        part = {std::stoi(digitsOnly.substr(0, 2)), std::stoi(digitsOnly.substr(2, 2)),
                std::stoi(digitsOnly.substr(4))};
        width = {2, 2, width[0] - 4};
        n = 3;
    }
    if (n != 3) return std::nullopt;
    if (part[0] == 0 && part[1] == 0 && part[2] == 0) return 0;
    int year = width[2] <= 2 ? expandTypedYear(part[2], today) : part[2];
    if (year < 100) return std::nullopt;  // a year of three or more digits is taken as typed
    return dayNumber(year, part[0], part[1]);
}

std::int32_t today() {
    auto& source = todaySource();
    return source ? source() : clockToday();
}

void setTodaySource(std::function<std::int32_t()> source) { todaySource() = std::move(source); }

}  // namespace zor::dates
