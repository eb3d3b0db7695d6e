#pragma once
// The reports over a range of bill dates take the orders billed within the range typed on the
// date menu, both ends included. An order not billed yet has no bill date (0) and lies in no
// range: not in the range 0 to 0 that stands before any date is typed, nor in one whose start
// date is left empty.
#include <cstdint>

#include "reports/report_settings.hpp"

namespace zor::reports {

inline bool billedWithin(std::int32_t billDate, const ReportSettings& g) {
    return billDate != 0 && billDate >= g.startDate && billDate <= g.endDate;
}

}  // namespace zor::reports
