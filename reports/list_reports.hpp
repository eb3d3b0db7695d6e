#pragma once
// The six directory lists of the report menu. Each prints every record of its file in name
// order to device.
#include <span>

#include "reports/list_report.hpp"

namespace zor::reports {

void DRVLIST(station::Station& st, ReportEnv& env);
void TLCLIST(station::Station& st, ReportEnv& env);
void TLDLIST(station::Station& st, ReportEnv& env);
void ALLACCTLIST(station::Station& st, ReportEnv& env);
void BRKLIST(station::Station& st, ReportEnv& env);
void AGTLIST(station::Station& st, ReportEnv& env);

// The member table, in the order above.
std::span<const ListMember> listMembers();

}  // namespace zor::reports
