// What each report menu item calls; the exit item calls nothing and ends the menu.
#include <array>

#include "reports/date_menu.hpp"
#include "reports/expiring_documents_report.hpp"
#include "reports/list_reports.hpp"
#include "reports/printer_choice.hpp"
#include "reports/rate_reports.hpp"
#include "reports/report_menu.hpp"
#include "reports/report_writer.hpp"
#include "reports/revenue_reports.hpp"

namespace zor::reports {
namespace {

// PRN_CHOICE takes only the settings, so this gives it the signature the table needs. It works on
// env.settings itself, not on a copy, and the choice holds for the reports printed afterwards.
void selectPrinterPort(station::Station& st, ReportEnv& env) { PRN_CHOICE(st, env.settings); }
void reportWriter(station::Station& st, ReportEnv&) { G_RUNPROC(st, REPORT_WRITER_COMMAND); }
// Eight items share this call. DATEMENU is given the station and the environment but not which
// item was picked.
void dateRangeReports(station::Station& st, ReportEnv& env) { DATEMENU(st, env); }

// The order runs across the three columns, row by row: "Company Drivers" is third and so is choice
// 3. A new item shifts the numbers after it and needs REPORTMENU_EXIT raised.
const std::array ITEMS = {
    ReportMenuItem{11, 9, "Billing Ready Report", READYBILLRPT},
    ReportMenuItem{11, 35, "Shipper Activity", dateRangeReports},
    ReportMenuItem{11, 61, "Company Drivers", DRVLIST},
    ReportMenuItem{12, 9, "Agents Commissions", dateRangeReports},
    ReportMenuItem{12, 35, "Consignee Activity", dateRangeReports},
    ReportMenuItem{12, 61, "T-Lease Carriers", TLCLIST},
    ReportMenuItem{13, 9, "Driver Settlements", dateRangeReports},
    ReportMenuItem{13, 35, "Bill-To Activity", dateRangeReports},
    ReportMenuItem{13, 61, "T-Lease Drivers", TLDLIST},
    ReportMenuItem{14, 9, "T-Lease Settlements", dateRangeReports},
    ReportMenuItem{14, 35, "All Accounts List", ALLACCTLIST},
    ReportMenuItem{14, 61, "Broker Carriers", BRKLIST},
    ReportMenuItem{15, 9, "Broker Settlements", dateRangeReports},
    ReportMenuItem{15, 35, "TL Rates By Shipper", RATELIST},
    ReportMenuItem{15, 61, "Sales Agent List", AGTLIST},
    ReportMenuItem{16, 9, "Expiring Documents", EXPDOCMENU},
    ReportMenuItem{16, 35, "LTL Rates By Shipper", LTL_RATES},
    ReportMenuItem{16, 61, "Revenue By Dates", dateRangeReports},
    ReportMenuItem{18, 10, "SELECT PRINTER PORT", selectPrinterPort},
    ReportMenuItem{18, 38, "REPORT WRITER", reportWriter},
    ReportMenuItem{18, 61, "EXIT REPORT MENU", nullptr},  // ends the menu
};
// Stops the build when the table and the exit number part, before REPORTMENU could throw over it
// at run time.
static_assert(ITEMS.size() == REPORTMENU_EXIT);

}  // namespace

// The span only points at ITEMS, which lasts as long as the program.
const std::span<const ReportMenuItem> REPORTMENU_ITEMS{ITEMS};

}  // namespace zor::reports
