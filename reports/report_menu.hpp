#pragma once
// REPORTMENU: the main menu of ZORRPT. Reports are printed from it (those over a range of
// bill dates through DATEMENU), the printer port is chosen and the outside report writer is
// run; its return ends the program.
#include <span>
#include <string_view>

#include "reports/report_procedure.hpp"
#include "shell/settings.hpp"

namespace zor::reports {

// The items of the menu, in order (the choice number is the position), where they stand on
// the screen and what they call. An item without a procedure returns to the menu at once;
// "EXIT REPORT MENU" has none and ends the menu.
struct ReportMenuItem {
    int row, col;
    std::string_view text;
    ReportProc procedure;
};
extern const std::span<const ReportMenuItem> REPORTMENU_ITEMS;
constexpr int REPORTMENU_EXIT = 20;

// The report settings start blank, with the company identity of the installation settings.
ReportSettings startingReportSettings(const shell::Company& company);

// The program's main menu: reads the installation settings of the data directory for the
// company identity and the printers.
void REPORTMENU(shell::Station& st);
// The menu over given settings, devices and items (tests give their own).
void REPORTMENU(shell::Station& st, ReportEnv& env, std::span<const ReportMenuItem> items = REPORTMENU_ITEMS);

}  // namespace zor::reports
