#pragma once
// EXPDOCRPT: the drivers' and brokerage carriers' documents that have run out or run out
// within a number of days, soonest first; EXPDOCMENU asks for the days and prints it.
#include "reports/report_procedure.hpp"

namespace zor::reports {

constexpr int EXPDOC_DAYS_DEFAULT = 30;
constexpr int EXPDOC_DAYS_MAX = 365;

void EXPDOCRPT(station::Station& st, ReportEnv& env, int daysAhead);
void EXPDOCMENU(station::Station& st, ReportEnv& env);

}  // namespace zor::reports
