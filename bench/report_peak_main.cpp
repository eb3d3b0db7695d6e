// One report run in a process of its own, so that the process's peak memory is the report's:
//   zor_report_peak DATADIR REPORT OUTDIR
// Opens the files of ZORRPT as it does, prints the report to OUTDIR and ends. Prints two
// peak resident sizes in kB: of the start (the owner-password key's derivation needs more
// memory than a report) and of the report run alone, the high-water mark being reset between.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "bench/bench_station.hpp"
#include "bench/report_runs.hpp"

namespace {

long peakKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: zor_report_peak DATADIR REPORT OUTDIR\n", stderr);
        return 2;
    }
    const auto* report = zor::bench::findReport(argv[2]);
    if (!report) {
        std::fprintf(stderr, "zor_report_peak: no report %s\n", argv[2]);
        return 2;
    }
    try {
        zor::bench::BenchStation station(argv[1], zor::station::ZORRPT_FILES);
        const long start = peakKB();
        std::ofstream("/proc/self/clear_refs") << "5";
        zor::bench::runReport(station.st, *report, argv[3]);
        std::printf("%ld %ld\n", start, peakKB());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zor_report_peak: %s\n", e.what());
        return 1;
    }
    return 0;
}
