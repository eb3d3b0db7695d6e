// Peak private memory of a report run at 100k and at 1M orders: each run is a child process
// (the report alone in it), which tells its peak of private memory while it started (the
// key's derivation) and while the report ran. (wait4's ru_maxrss is no use here: a child made by
// posix_spawn shares the parent's memory until it runs the program, and counts its size.)
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/report_runs.hpp"

namespace zor::bench {
namespace {

std::filesystem::path besideThisProgram(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

struct Peaks {
    long processKB = -1;  // negative when the run failed
    long reportKB = -1;
};

Peaks childPeaks(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    std::vector<std::string> env = childEnvironment();
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0) return {};
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    long start = -1, report = -1;
    if (std::sscanf(text.c_str(), "%ld %ld", &start, &report) != 2) return {};
    return {std::max(start, report), report};
}

void peak(benchmark::State& state, const BenchReport& r, const std::filesystem::path& dir) {
    const auto program = besideThisProgram("zor_report_peak");
    Peaks peaks;
    for (auto _ : state) {
        peaks = childPeaks({program.string(), dir.string(), r.name, (dataSets().scratch() / "peak").string()});
        if (peaks.processKB < 0) return state.SkipWithError(("the report run of " + r.name + " failed").c_str());
    }
    state.counters["peak_mb"] = static_cast<double>(peaks.processKB) / 1024.0;
    state.counters["report_peak_mb"] = static_cast<double>(peaks.reportKB) / 1024.0;
}

}  // namespace

void registerPeakMemoryBenchmarks() {
    for (const BenchReport& r : benchReports()) {
        const BenchReport* p = &r;
        benchmark::RegisterBenchmark(("peak/" + r.name + "/100k").c_str(),
                                     [p](benchmark::State& s) { peak(s, *p, dataSets().hundredK()); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("peak/" + r.name + "/1m").c_str(),
                                     [p](benchmark::State& s) { peak(s, *p, dataSets().million()); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

}  // namespace zor::bench
