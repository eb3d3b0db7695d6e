/*
 * Holds the table of benchmarked reports and runs an entry of it to a text file. runReport builds
 * settings, a printer and a console for that one run and calls the entry's procedure on a station
 * that the caller has opened. The table lives as long as the process, so callers may keep pointers
 * into it, as the registered benchmarks do.
 */
#include "bench/report_runs.hpp"

#include <array>
#include <cstddef>

#include "data/orders.hpp"
#include "data/rates.hpp"
#include "reports/activity_reports.hpp"
#include "reports/rate_reports.hpp"
#include "reports/revenue_reports.hpp"
#include "reports/screen_report_console.hpp"
#include "reports/settlement_reports.hpp"

namespace zor::bench {
namespace {

// clang-format off
const std::array REPORTS = {
    BenchReport{"SHIPACTIV", reports::SHIPACTIV, "ORDERS.DAT", "SHIPKEY",
                {{"ACCOUNTS.DAT", "CODEKEY", offsetof(data::OrdersRecord, SHIPACCT)},
                 {"ACCOUNTS.DAT", "CODEKEY", offsetof(data::OrdersRecord, CONSACCT)}}},
    BenchReport{"AGTCOMMRPT", reports::AGTCOMMRPT, "ORDERS.DAT", "AGTKEY", {}},
    BenchReport{"DAYREVRPT", reports::DAYREVRPT, "ORDERS.DAT", "PROKEY", {}},
    BenchReport{"READYBILLRPT", reports::READYBILLRPT, "ORDERS.DAT", "PROKEY", {}},
    BenchReport{"RATELIST", reports::RATELIST, "RATES.DAT", "SHIPKEY",
                {{"ACCOUNTS.DAT", "CODEKEY", offsetof(data::RatesRecord, SHIPACCT)}}},
};
// clang-format on

}  // namespace

std::span<const BenchReport> benchReports() { return REPORTS; }

// Matches the exact name, case included, and gives null when there is none.
const BenchReport* findReport(const std::string& name) {
    for (const auto& r : REPORTS)
        if (r.name == name) return &r;
    return nullptr;
}

std::int64_t runReport(station::Station& st, const BenchReport& report, const std::filesystem::path& outDir) {
    const auto out = outDir / (report.name + ".TXT");
    std::filesystem::create_directories(outDir);
    std::filesystem::remove(out);
    reports::ReportSettings g;
    g.device = "LPT1";
    g.company = "MIDWEST FREIGHT LINES";
    g.city = "DES MOINES";
    g.state = "IA";
    g.startDate = 1;  // every bill date the day numbers hold
    g.endDate = 109211;
    print::Printer printer({{"LPT1", print::Destination::file(out)}}, outDir);
    reports::ScreenReportConsole console(st.screen());
    reports::ReportEnv env{g, printer, console};
    report.proc(st, env);
    // Ends the printer's run before the size is taken, so that output written at the end is
    // counted. file_size throws if the report left no file.
    printer.endRun();
    return static_cast<std::int64_t>(std::filesystem::file_size(out));
}

}  // namespace zor::bench
