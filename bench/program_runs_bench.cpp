// The programs as a user runs them, each a whole process on a pseudo-terminal:
//   pty/REPORT   ZORRPT on the 1M orders: the menu keys choose LPT1 (a file in zor.toml),
//                open the report (through the date menu, every bill date typed), and leave
//                once the report is printed; the time is exec to exit.
//   start/PROG   ZORRPT and ZORFILES from exec to their menu on the screen, with the key
//                derivations the process made.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/pty_run.hpp"
#include "bench/report_runs.hpp"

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

// The keys after the menu shows: LPT1 chosen, then the report opened.
std::string keysFor(const std::string& report) {
    using namespace tty;
    const std::string lpt1 = std::string(END) + LEFT + LEFT + ENTER + ENTER;  // SELECT PRINTER PORT, LPT1
    const std::string dateMenu = std::string(HOME) + RIGHT + ENTER + "01011801" + ENTER + "12312099" + ENTER;
    static const std::map<std::string, std::string> opened = {
        {"READYBILLRPT", std::string(HOME) + ENTER},
        {"RATELIST", std::string(HOME) + repeated(RIGHT, 13) + ENTER},  // TL Rates By Shipper
        {"DAYREVRPT", dateMenu + ENTER},                                // Revenue By Dates
        {"SHIPACTIV", dateMenu + DOWN + ENTER},
        {"AGTCOMMRPT", dateMenu + repeated(DOWN, 4) + ENTER},
    };
    return lpt1 + opened.at(report);
}

bool onDateMenu(const std::string& report) {
    return report == "DAYREVRPT" || report == "SHIPACTIV" || report == "AGTCOMMRPT";
}

void reportOnPty(benchmark::State& state, const BenchReport& r) {
    const auto dir = dataSets().million();
    mapLpt1(dir);
    PtyScript script{program("ZORRPT"),      dir,
                     "Billing Ready Report", keysFor(r.name),
                     dir / REPORT_FILE,      std::string(onDateMenu(r.name) ? tty::F12 : "") + tty::F12};
    double cpu = 0;
    PtyRun run;
    for (auto _ : state) {
        run = runOnPty(script);
        if (!run.ok) return state.SkipWithError(run.why.c_str());
        state.SetIterationTime(run.wall);
        cpu += run.cpu;
    }
    std::error_code ec;
    state.counters["bytes_printed"] = static_cast<double>(std::filesystem::file_size(dir / REPORT_FILE, ec));
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["derivations"] = run.derivations;
}

void startToMenu(benchmark::State& state, const char* name, const char* marker, const char* leave,
                 const std::filesystem::path& dir) {
    PtyScript script{program(name), dir, marker, "", {}, leave};
    PtyRun run;
    double cpu = 0;
    for (auto _ : state) {
        run = runOnPty(script);
        if (!run.ok) return state.SkipWithError(run.why.c_str());
        state.SetIterationTime(run.toMarker);
        cpu += run.cpu;
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["derivations"] = run.derivations;
}

}  // namespace

// clang-format off
void registerProgramRunBenchmarks() {
    for (const BenchReport& r : benchReports()) {
        const BenchReport* p = &r;
        benchmark::RegisterBenchmark(("pty/" + r.name).c_str(), [p](benchmark::State& s) { reportOnPty(s, *p); })
            ->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("start/ZORRPT", [](benchmark::State& s) {
        startToMenu(s, "ZORRPT", "Billing Ready Report", tty::F12, dataSets().million());
    })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("start/ZORFILES", [](benchmark::State& s) {
        startToMenu(s, "ZORFILES", "Exit Base Files", tty::ESC, dataSets().million());
    })->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}
// clang-format on

}  // namespace zor::bench
