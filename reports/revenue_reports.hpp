#pragma once
// Single orders in PRO-number order with a grand total. DAYREVRPT: the orders billed within
// the date range with their gross revenue and total bill. READYBILLRPT: the orders marked
// ready to bill that have no bill date yet, with the balance still due on each (it ignores
// the date range).
#include "reports/report_procedure.hpp"

namespace zor::reports {

void DAYREVRPT(station::Station& st, ReportEnv& env);
void READYBILLRPT(station::Station& st, ReportEnv& env);

}  // namespace zor::reports
