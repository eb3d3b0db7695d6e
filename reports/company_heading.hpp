#pragma once
// The two lines that head the reports over the orders: the title with today's date on one
// line, and the company, its city and its state on the next.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/bands.hpp"
#include "reports/report_settings.hpp"

namespace zor::reports {

struct TitlePlace {
    std::string title;
    int line = 3;
    int titleColumn = 0;
    int dateColumn = 0;
};

// The fields of both lines; the date is read from headerDate whenever the header prints.
std::vector<Field> companyHeading(const TitlePlace& place, const std::int32_t& headerDate, const ReportSettings& g);

}  // namespace zor::reports
