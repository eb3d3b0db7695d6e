// The programs as a user runs them, each a whole process on a pseudo-terminal:
//   pty/REPORT   ZORRPT on the 1M orders: the menu keys choose LPT1 (a file in zor.toml),
//                open the report (through the date menu, every bill date typed), and leave
//                once the menus are back on the screen; the time is exec to exit. A report of
//                the orders takes turns with its floor, the bare scan of the file in the
//                report's key order, so that the two are measured in the same moments.
//   start/PROG   ZORRPT and ZORFILES from exec to their menu on the screen, with the key
//                derivations the process made.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/direct_file.hpp"
#include "bench/pty_run.hpp"
#include "bench/report_runs.hpp"
#include "services/files/cipher.hpp"

namespace zor::bench {
namespace {

std::filesystem::path program(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / name;
}

std::string repeated(const char* key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key;
    return s;
}

const char* const REPORT_FILE = "LPT1-BENCH.TXT";

// LPT1 prints to a file of the data directory; added to its zor.toml once.
void mapLpt1(const std::filesystem::path& dir) {
    const auto settings = dir / "zor.toml";
    std::stringstream text;
    text << std::ifstream(settings).rdbuf();
    if (text.str().find("\nLPT1 =") != std::string::npos) return;
    if (text.str().find("[printers]") == std::string::npos) std::ofstream(settings, std::ios::app) << "\n[printers]\n";
    std::ofstream(settings, std::ios::app) << "LPT1 = { file = \"" << REPORT_FILE << "\" }\n";
}

const char* const REPORT_MENU = "Billing Ready Report";
const char* const DATE_MENU = "BILLDATE RANGE REPORTS";
const char* const PORT_WINDOW = "LPT1:";
// The start of a report's progress line: the count after it changes while the report runs, so
// the rest of the line is rewritten and can be caught half-drawn; this stays until the line goes.
const char* const PROGRESS_LINE = "PRINTING ";

// The screens of a report run: LPT1 chosen on the report menu, the report opened (through the
// date menu, every bill date typed), the report printed, and the program left from the menus
// it came back to.
std::vector<PtyStep> stepsFor(const std::string& report) {
    using namespace tty;
    const std::string dateRange = std::string("01011801") + ENTER + "12312099" + ENTER;
    struct Opening {
        std::string onReportMenu;  // the item's keys
        std::string onDateMenu;    // none: the item is the report
    };
    static const std::map<std::string, Opening> openings = {
        {"READYBILLRPT", {std::string(HOME) + ENTER, ""}},
        {"RATELIST", {std::string(HOME) + repeated(RIGHT, 13) + ENTER, ""}},    // TL Rates By Shipper
        {"DAYREVRPT", {std::string(HOME) + RIGHT + ENTER, dateRange + ENTER}},  // Revenue By Dates
        {"SHIPACTIV", {std::string(HOME) + RIGHT + ENTER, dateRange + DOWN + ENTER}},
        {"AGTCOMMRPT", {std::string(HOME) + RIGHT + ENTER, dateRange + repeated(DOWN, 4) + ENTER}},
    };
    const Opening& opening = openings.at(report);
    const bool dated = !opening.onDateMenu.empty();
    std::vector<PtyStep> steps = {
        {.shows = REPORT_MENU, .keys = std::string(END) + LEFT + LEFT + ENTER},  // SELECT PRINTER PORT
        {.shows = PORT_WINDOW, .keys = ENTER},                                   // LPT1
        {.shows = REPORT_MENU, .gone = PORT_WINDOW, .keys = opening.onReportMenu},
    };
    if (dated) steps.push_back({.shows = DATE_MENU, .keys = opening.onDateMenu});
    steps.push_back({.shows = PROGRESS_LINE, .within = std::chrono::minutes(5)});
    if (dated) steps.push_back({.shows = DATE_MENU, .gone = PROGRESS_LINE, .keys = F12});
    steps.push_back({.shows = REPORT_MENU, .gone = dated ? DATE_MENU : PROGRESS_LINE, .keys = F12});
    return steps;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Timed {
    double wall = 0, cpu = 0;
};

// The report's floor: its file scanned in its key's order on a connection of its own, opened
// for this scan as a fresh process opens it (its map taken afresh); the key is derived before
// the clock starts.
Timed floorScan(const std::filesystem::path& file, const std::string& key) {
    DirectFile listed(file.string(), ownerPassword());
    const double cpu0 = processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(listed.scan(key, [](std::int64_t, const unsigned char*) {}));
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), processCpuSeconds() - cpu0};
}

// Timed one after the other, a report and its floor come from moments a minute apart, and the
// machine's speed moves by more than a goal's margin in a minute; taking turns (the floor first
// in even rounds, the report first in odd ones) and the median of each puts them side by side.
void reportOnPty(benchmark::State& state, const BenchReport& r) {
    const auto dir = dataSets().million();
    mapLpt1(dir);
    const PtyScript script{program("ZORRPT"), dir, stepsFor(r.name), dir / REPORT_FILE};
    const bool withFloor = r.file == "ORDERS.DAT";
    std::vector<double> wall, cpu, floorWall, floorCpu;
    PtyRun run;
    for (auto _ : state) {
        const bool floorFirst = wall.size() % 2 == 0;
        Timed floor;
        if (withFloor && floorFirst) floor = floorScan(dir / r.file, r.key);
        run = runOnPty(script);
        if (!run.ok) return state.SkipWithError(run.why.c_str());
        if (withFloor && !floorFirst) floor = floorScan(dir / r.file, r.key);
        state.SetIterationTime(run.wall);
        wall.push_back(run.wall);
        cpu.push_back(run.cpu);
        floorWall.push_back(floor.wall);
        floorCpu.push_back(floor.cpu);
    }
    std::error_code ec;
    state.counters["bytes_printed"] = static_cast<double>(std::filesystem::file_size(dir / REPORT_FILE, ec));
    state.counters["wall_s"] = median(wall);
    state.counters["cpu_s"] = median(cpu);
    if (withFloor) {
        state.counters["floor_wall_s"] = median(floorWall);
        state.counters["floor_cpu_s"] = median(floorCpu);
    }
    state.counters["derivations"] = run.derivations;
}

// One owner-password key derivation at the standard cost, the start's floor.
double oneDerivation() {
    const auto salt = files::randomSalt();
    files::CipherKey key{};
    const auto t0 = std::chrono::steady_clock::now();
    if (!files::deriveKey(ownerPassword(), salt, files::KdfCost::standard(), key)) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A start takes turns with its floor, as a report does, and both are the medians of their
// rounds: the host's speed moves the derivation by half from one minute to the next.
void startToMenu(benchmark::State& state, const char* name, const char* menu, const char* leave,
                 const std::filesystem::path& dir) {
    const PtyScript script{program(name), dir, {{.shows = menu, .keys = leave}}, {}};
    PtyRun run;
    std::vector<double> toMenu, cpu, floor;
    for (auto _ : state) {
        const bool floorFirst = toMenu.size() % 2 == 0;
        if (floorFirst) floor.push_back(oneDerivation());
        run = runOnPty(script);
        if (!run.ok) return state.SkipWithError(run.why.c_str());
        if (!floorFirst) floor.push_back(oneDerivation());
        if (floor.back() < 0) return state.SkipWithError("the key cannot be derived");
        state.SetIterationTime(run.toFirstStep);
        toMenu.push_back(run.toFirstStep);
        cpu.push_back(run.cpu);
    }
    state.counters["menu_s"] = median(toMenu);
    state.counters["floor_s"] = median(floor);
    state.counters["cpu_s"] = median(cpu);
    state.counters["derivations"] = run.derivations;
}

}  // namespace

// clang-format off
void registerProgramRunBenchmarks() {
    for (const BenchReport& r : benchReports()) {
        const BenchReport* p = &r;
        benchmark::RegisterBenchmark(("pty/" + r.name).c_str(), [p](benchmark::State& s) { reportOnPty(s, *p); })
            ->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("start/ZORRPT", [](benchmark::State& s) {
        startToMenu(s, "ZORRPT", REPORT_MENU, tty::F12, dataSets().million());
    })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("start/ZORFILES", [](benchmark::State& s) {
        startToMenu(s, "ZORFILES", "Exit Base Files", tty::ESC, dataSets().million());
    })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}
// clang-format on

}  // namespace zor::bench
