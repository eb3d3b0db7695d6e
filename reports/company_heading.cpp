/*
 * Builds the five heading fields; the date and settings are held by address, so headerDate and g
 * must outlive the bands using them.
 */
#include "reports/company_heading.hpp"

namespace zor::reports {

std::vector<Field> companyHeading(const TitlePlace& place, const std::int32_t& headerDate, const ReportSettings& g) {
    const int company = place.line + 1;
    return {constant(place.line, place.titleColumn, place.title), date(place.line, place.dateColumn, headerDate),
            text(company, 5, g.company, 30), text(company, 37, g.city, 25), text(company, 64, g.state, 2)};
}

}  // namespace zor::reports
