#pragma once
// PRN_CHOICE: the printer port window of the report menu. Choosing a port (Enter or F10)
// stores it in port and makes it device at once; Esc or Ctrl-Esc keeps the device.
#include "reports/report_settings.hpp"
#include "station/station.hpp"

namespace zor::reports {

void PRN_CHOICE(station::Station& st, ReportSettings& g);
void PRN_CHOICE(screen::Screen& scr, ReportSettings& g);

}  // namespace zor::reports
