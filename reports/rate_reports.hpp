#pragma once
// The two rate sheets of the report menu: truckload and less-than-truckload charges of every
// rate, shipper by shipper, to device.
#include "reports/rate_report.hpp"

namespace zor::reports {

void RATELIST(station::Station& st, ReportEnv& env);
void LTL_RATES(station::Station& st, ReportEnv& env);

}  // namespace zor::reports
