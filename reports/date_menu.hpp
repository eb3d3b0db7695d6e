#pragma once
// DATEMENU: the reports over a range of bill dates. The user types the start and end date
// (kept in startDate and endDate for the rest of the run) and then picks reports one
// after another with that range.
#include <span>
#include <string_view>

#include "reports/report_procedure.hpp"

namespace zor::reports {

// The items of the menu, in order (the choice number is the position). An item without a
// procedure returns to the menu at once; "EXIT THIS MENU" has none and leaves the menu.
struct DateMenuItem {
    std::string_view text;
    ReportProc procedure;
};
extern const std::span<const DateMenuItem> DATEMENU_ITEMS;
constexpr int DATEMENU_EXIT = 9;

void DATEMENU(station::Station& st, ReportEnv& env);
// The menu over a given item table (tests give their own procedures).
void DATEMENU(station::Station& st, ReportEnv& env, std::span<const DateMenuItem> items);

}  // namespace zor::reports
