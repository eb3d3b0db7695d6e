// zor_bench: runs every benchmark of the suite, prints Google Benchmark's own report as it
// goes and then the results table; with --results FILE it writes the table there too, with
// the machine's core count and the date, keeping what follows the notes marker in that file.
//   zor_bench [--results bench/RESULTS.md] [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/results_table.hpp"

namespace {

using zor::bench::Measured;

// Keeps the usual console report and also files the figures of each run in the Measured that
// main() hands to resultsTable(). It holds only a reference, so the Measured must outlive it.
class Collecting : public benchmark::ConsoleReporter {
public:
    explicit Collecting(Measured& m) : m_(m) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Aggregate rows, such as a mean over repetitions, are passed over. When one name is
            // measured several times, the last figures stand.
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.run_name.function_name;  // without "/iterations:N" and the like
            if (r.error_occurred) {
                // A failed run has no usable time, so it leaves its message for the failure list
                // and adds no figures.
                m_.failed.insert(name);
                m_.why[name] = r.error_message;
                continue;
            }
            // The adjusted time is per iteration in the benchmark's own unit; dividing by that
            // unit's multiplier gives seconds, so 250 ms becomes 250 / 1000 = 0.25.
            m_.seconds[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            m_.cpuSeconds[name] = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [counter, value] : r.counters) m_.counters[name][counter] = value.value;
        }
    }

private:
    Measured& m_;
};

constexpr const char* NOTES_MARKER = "<!-- notes: kept as they are by zor_bench -->";

std::string today() {
    const std::time_t now = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", std::localtime(&now));
    return buf;
}

// Returns the text from the marker to the end of the file, marker included, so that the next run
// finds it again. A file that is missing or has no marker yields a fresh marker line.
std::string notesOf(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    const auto at = text.find(NOTES_MARKER);
    return at == std::string::npos ? std::string(NOTES_MARKER) + "\n" : text.substr(at);
}

// Empty when no start time is given. The start is in seconds since the epoch; 754 seconds since
// then read as 754 / 60 = 12 min and 754 % 60 = 34 s.
std::string runLength() {
    const char* started = std::getenv("ZOR_BENCH_STARTED");
    const char* made = std::getenv("ZOR_BENCH_DATA_MADE");
    if (!started) return "";
    const long seconds = static_cast<long>(std::time(nullptr)) - std::atol(started);
    return "This run took " + std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s in all" +
           (made && std::strcmp(made, "1") == 0 ? ", generating the data included"
                                                : ", on data made by an earlier run") +
           ".\n";
}

// The cores this process may run on (bench/run pins it to two).
int coresUsed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // When the affinity mask cannot be read, the machine's thread count stands in.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

}  // namespace

int main(int argc, char** argv) {
    std::string results;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--results") == 0 && i + 1 < argc) {
            results = argv[i + 1];
            // Takes the option and its value out of argv, since Google Benchmark would report them
            // as unrecognised. The bound lets j + 2 reach argc, so the closing null pointer moves
            // down too: with argc 5 and i 1, slots 3, 4 and 5 move to 1, 2 and 3.
            for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    benchmark::Initialize(&argc, argv);
    zor::bench::ownerPassword();  // kept before any station takes it out of the environment
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    zor::bench::registerScanBenchmarks();
    zor::bench::registerReportBenchmarks();
    zor::bench::registerPeakMemoryBenchmarks();
    zor::bench::registerBrowseBenchmarks();
    zor::bench::registerOpenFilesBenchmarks();
    zor::bench::registerFormSaveBenchmarks();
    zor::bench::registerImportBenchmarks();
    zor::bench::registerProgramRunBenchmarks();
    zor::bench::registerViewerBenchmarks();

    Measured measured;
    Collecting reporter(measured);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto table = zor::bench::resultsTable(measured);
    std::string failures;
    for (const auto& name : measured.failed) failures += "- " + name + ": " + measured.why[name] + "\n";
    const std::string summary = std::to_string(table.met) + " of " + std::to_string(table.goals) + " goals met.\n";
    std::cout << "\n" << table.markdown << "\n" << summary << failures;

    if (!results.empty()) {
        // The notes are read before the stream below opens, because opening with trunc empties the
        // file.
        const std::string notes = notesOf(results);
        std::ofstream out(results, std::ios::trunc);
        out << "# Benchmark results\n\n"
            << "Written by `make bench` on " << today() << ", on " << coresUsed() << " of the machine's "
            << std::thread::hardware_concurrency() << " cores (the project's machines have 2). " << runLength() << "\n"
            << table.markdown << "\n"
            << summary << (failures.empty() ? "" : "\nNot measured:\n" + failures) << "\n"
            << notes;
    }
    // Missed goals leave the status at 0; a failed benchmark makes it 1.
    return measured.failed.empty() ? 0 : 1;
}
