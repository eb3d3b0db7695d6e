// One report run in a process of its own, so that the process's peak memory is the report's:
//   zor_report_peak DATADIR REPORT OUTDIR
// Opens the files of ZORRPT as it does, prints the report to OUTDIR and ends. Prints two
// peaks of private memory (RssAnon) in kB: of the start (the owner-password key's derivation
// needs more memory than a report) and of the report run alone. Private memory, because the
// data files are read through a memory map: their pages are the page cache's, shared with
// every process that reads the file, and come back to the system whenever it needs them.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <thread>

#include "bench/bench_station.hpp"
#include "bench/report_runs.hpp"
#include "reports/zorrpt_program.hpp"

namespace {

long privateKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("RssAnon:")) return std::stol(line.substr(8));
    return -1;
}

// The system keeps no high-water mark of private memory: a thread of its own reads it every
// millisecond.
class PrivatePeak {
public:
    PrivatePeak()
        : sampler_([this] {
              while (!stop_) {
                  sample();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~PrivatePeak() {
        stop_ = true;
        sampler_.join();
    }
    // The peak since the last call, and a fresh start from now.
    long take() {
        sample();
        const long peak = peak_.exchange(privateKB());
        return peak;
    }

private:
    void sample() {
        const long now = privateKB();
        for (long seen = peak_; now > seen && !peak_.compare_exchange_weak(seen, now);) {}
    }

    std::atomic<long> peak_{0};
    std::atomic<bool> stop_{false};
    std::thread sampler_;
};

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
        PrivatePeak peak;
        zor::bench::BenchStation station(argv[1], zor::reports::ZORRPT_FILES);
        const long start = peak.take();
        zor::bench::runReport(station.st, *report, argv[3]);
        std::printf("%ld %ld\n", start, peak.take());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zor_report_peak: %s\n", e.what());
        return 1;
    }
    return 0;
}
