#pragma once
// The settlement and commission reports: payee by payee, the orders billed within the date
// range with each order's gross revenue, the payee's share and that share as a rate of the
// revenue; totals and the average rate per payee and for the report. AGTCOMMRPT lists the
// sales agents' commissions, DRVSETRPT the company drivers', TLCSETRPT the trip-lease
// carriers' and BRKSETRPT the brokerage carriers' settlements.
#include "reports/report_procedure.hpp"

namespace zor::reports {

void AGTCOMMRPT(station::Station& st, ReportEnv& env);
void DRVSETRPT(station::Station& st, ReportEnv& env);
void TLCSETRPT(station::Station& st, ReportEnv& env);
void BRKSETRPT(station::Station& st, ReportEnv& env);

}  // namespace zor::reports
