// The report viewer on Shipper Activity over 100k and 1M orders, sent to a port that shows its
// reports: once the report is written, the viewer is opened and closed again and again, each
// time timed to its first screen and to the last page after Ctrl-PgDn. Neither may grow with
// the report: the figure at 1M stands beside the one at 100k.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/bench_station.hpp"
#include "reports/activity_reports.hpp"
#include "reports/report_viewer.hpp"
#include "reports/screen_report_console.hpp"
#include "reports/zorrpt_program.hpp"

namespace zor::bench {
namespace {

namespace keys = screen::keys;
constexpr int OPEN = 0, LAST_PAGE = 1, PAGE_DOWN = 2;
constexpr int CYCLES = 200;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The console of the run: when the report is shown, the viewer is opened CYCLES times over it.
class TimedViewer : public reports::ScreenReportConsole {
public:
    TimedViewer(BenchStation& station) : ScreenReportConsole(station.scr), station_(station) {}

    void view(const print::ReportPages& pages, reports::ReportSettings& g, const PrintOn& printOn) override {
        written = std::chrono::steady_clock::now();
        bytes = static_cast<double>(pages.size());
        pageCount = static_cast<double>(pages.pages());
        KeyClock& k = station_.keys;
        k.forget();
        const double cpu0 = cpuSeconds();
        for (int i = 0; i < CYCLES; ++i) {
            k.push(keys::F11, OPEN);  // taken here: from it on, the clock runs until the viewer asks
            k.push(keys::PGDN, PAGE_DOWN);
            k.push(keys::CTRL_PGDN, LAST_PAGE);
            k.push(keys::ESC);
            k.readKey();
            reports::viewReport(station_.scr, pages, g, printOn);
        }
        k.finish();
        cpuPerCycle = (cpuSeconds() - cpu0) / CYCLES;
    }

    std::chrono::steady_clock::time_point written{};
    double bytes = 0, pageCount = 0, cpuPerCycle = 0;

private:
    BenchStation& station_;
};

void viewer(benchmark::State& state, const std::filesystem::path& dir) {
    BenchStation station(dir, reports::ZORRPT_FILES);
    reports::ReportSettings g;
    g.device = "LPT3";
    g.company = "MIDWEST FREIGHT LINES";
    g.city = "DES MOINES";
    g.state = "IA";
    g.startDate = 1;  // every bill date the day numbers hold
    g.endDate = 109211;
    print::Printer printer({{"LPT3", print::Destination::screen()}}, dataSets().scratch());
    TimedViewer console(station);
    reports::ReportEnv env{g, printer, console};
    double written = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        reports::SHIPACTIV(station.st, env);
        if (console.bytes == 0) return state.SkipWithError("the report was not shown");
        written = std::chrono::duration<double>(console.written - start).count();
        state.SetIterationTime(median(station.keys.times(OPEN)));
    }
    state.counters["last_page_s"] = median(station.keys.times(LAST_PAGE));
    state.counters["page_down_s"] = median(station.keys.times(PAGE_DOWN));
    state.counters["open_max_s"] = percentile(station.keys.times(OPEN), 1.0);
    state.counters["last_page_max_s"] = percentile(station.keys.times(LAST_PAGE), 1.0);
    state.counters["cycle_cpu_s"] = console.cpuPerCycle;
    state.counters["written_s"] = written;
    state.counters["report_mb"] = console.bytes / 1e6;
    state.counters["pages"] = console.pageCount;
}

}  // namespace

void registerViewerBenchmarks() {
    benchmark::RegisterBenchmark("viewer/SHIPACTIV/100k", [](benchmark::State& s) { viewer(s, dataSets().hundredK()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    benchmark::RegisterBenchmark("viewer/SHIPACTIV/1m", [](benchmark::State& s) { viewer(s, dataSets().million()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
}

}  // namespace zor::bench
