#pragma once
// What the report menus call: a report procedure prints one report on the station's files
// to device through the report environment, and returns.
#include "reports/report_frame.hpp"
#include "station/station.hpp"

namespace zor::reports {

using ReportProc = void (*)(station::Station& st, ReportEnv& env);

}  // namespace zor::reports
