#pragma once
// REPORTMENU: the main menu of ZORRPT. Reports are printed from it (those over a range of
// bill dates through DATEMENU), the printer port is chosen and the outside report writer is
// run; its return ends the program.
#include <span>
#include <string_view>

#include "reports/report_procedure.hpp"
#include "reports/screen_report_console.hpp"
#include "services/print/printer.hpp"
#include "station/settings.hpp"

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
constexpr int REPORTMENU_EXIT = 21;

// What one run of the report program prints with: the report settings, blank but for the
// company identity, and the printers, both from the installation settings of the station's
// data directory; the report console on the station's screen.
class ReportRun {
public:
    explicit ReportRun(station::Station& st);
    ReportRun(station::Station& st, const station::Settings& installation);
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    ReportSettings settings;
    print::Printer printer;
    ScreenReportConsole console;
    ReportEnv env{settings, printer, console};
};

// The program's main menu, on a fresh ReportRun.
void REPORTMENU(station::Station& st);
// The menu over given settings, devices and items (tests give their own).
void REPORTMENU(station::Station& st, ReportEnv& env, std::span<const ReportMenuItem> items = REPORTMENU_ITEMS);

}  // namespace zor::reports
