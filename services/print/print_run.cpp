/*
 * Fills placeholders from the data of a run and gives its start as text. A day or time left at 0
 * is looked up afresh at each call, so two calls may differ.
 */
#include "services/print/print_run.hpp"

#include <array>
#include <cstdio>
#include <utility>

#include "services/values/cp437.hpp"
#include "services/values/dates.hpp"

namespace zor::print {
namespace {

std::string formatted(std::time_t when, const char* format) {
    if (when == 0) when = std::time(nullptr);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    // strftime returns 0 when the text does not fit, which would make the result empty; the
    // longest format here needs 19 characters.
    std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

std::string isoDay(std::int32_t day) {
    const dates::Ymd d = dates::fromDayNumber(day == 0 ? dates::today() : day);
    char text[16];
    // The remainders bound the width of each number, so the text fits the buffer whatever the day.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
    return text;
}

}  // namespace

std::string PrintRun::isoTime() const { return formatted(began, "%Y-%m-%dT%H:%M:%S"); }

std::string PrintRun::expand(std::string_view text) const {
    const std::array<std::pair<std::string_view, std::string>, 4> values{{
        {"{report}", cp437::toUtf8(report)},
        {"{title}", cp437::toUtf8(title)},
        {"{date}", isoDay(day)},
        {"{time}", formatted(began, "%H%M%S")},
    }};
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '{') {
            for (const auto& [name, value] : values) {
                if (text.substr(i, name.size()) != name) continue;
                // A value is not scanned again: a title that holds "{date}" keeps it.
                out += value;
                i += name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

}  // namespace zor::print
