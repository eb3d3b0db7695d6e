#pragma once
// The activity reports: account by account, the orders billed within the date range, with
// where each went from and to and its total bill, and each account's total billing.
// SHIPACTIV groups by the shipper, CONSACTIV by the consignee, BILLACTIV by the bill-to
// account; origin and destination are always those of the shipper and the consignee.
#include "reports/report_procedure.hpp"

namespace zor::reports {

void SHIPACTIV(station::Station& st, ReportEnv& env);
void CONSACTIV(station::Station& st, ReportEnv& env);
void BILLACTIV(station::Station& st, ReportEnv& env);

}  // namespace zor::reports
