// The reports over 1M orders and 30k accounts, printed to a file on a station of ZORRPT,
// against their floors: the bare scan of the file they list in their key's order, and that
// scan with every look-up by code the report makes, made for every record; and the same
// reports on the server's copy of the files, against the run on the SQLite files.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>

#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/bench_station.hpp"
#include "bench/direct_file.hpp"
#include "bench/report_runs.hpp"
#include "reports/zorrpt_program.hpp"

namespace zor::bench {
namespace {

void floorReport(benchmark::State& state, const BenchReport& report, bool withLookUps) {
    const auto dir = dataSets().million();
    DirectFile listed((dir / report.file).string(), ownerPassword());
    std::map<std::string, std::unique_ptr<DirectFile>> others;
    if (withLookUps)
        for (const auto& l : report.lookUps)
            if (!others.count(l.file))
                others[l.file] = std::make_unique<DirectFile>((dir / l.file).string(), ownerPassword());
    std::int64_t n = 0, found = 0;
    for (auto _ : state) {
        n = listed.scan(report.key, [&](std::int64_t, const unsigned char* plain) {
            if (!withLookUps) return;
            for (const auto& l : report.lookUps) {
                std::int16_t code;
                std::memcpy(&code, plain + l.codeOffset, sizeof code);
                if (others[l.file]->lookup(l.key, code)) ++found;
            }
        });
    }
    benchmark::DoNotOptimize(found);
    state.counters["records"] = static_cast<double>(n);
}

void report(benchmark::State& state, const BenchReport& r, const files::Storage& storage = {}) {
    BenchStation station(dataSets().million(), zor::reports::ZORRPT_FILES, storage);
    const auto out = dataSets().scratch() / "reports";
    std::int64_t bytes = 0;
    auto roundTrips = [&station] {
        std::int64_t n = 0;
        for (const files::DataFile* file : station.st.allFiles())
            if (!file->layout().host) n += file->roundTrips();  // a companion shares its host's connection
        return n;
    };
    const std::int64_t tripsBefore = roundTrips();
    for (auto _ : state) bytes = runReport(station.st, r, out);
    state.counters["bytes_printed"] = static_cast<double>(bytes);
    // Calls to the server per run (none on the SQLite files).
    state.counters["round_trips"] =
        static_cast<double>(roundTrips() - tripsBefore) / static_cast<double>(state.iterations());
    state.counters["orders_read"] =
        static_cast<double>(station.st.orders.recordsRead()) / static_cast<double>(state.iterations());
}

}  // namespace

void registerReportBenchmarks() {
    // clang-format off
    for (const BenchReport& r : benchReports()) {
        const BenchReport* p = &r;
        benchmark::RegisterBenchmark(("report/" + r.name).c_str(), [p](benchmark::State& s) { report(s, *p); })
            ->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();
        benchmark::RegisterBenchmark(("floor/" + r.name).c_str(),
                                     [p](benchmark::State& s) { floorReport(s, *p, false); })
            ->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();
        if (const auto server = serverSet("orders_1m"))
            benchmark::RegisterBenchmark(("pg/report/" + r.name).c_str(),
                                         [p, server](benchmark::State& s) { report(s, *p, *server); })
                ->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();
        if (!r.lookUps.empty())
            benchmark::RegisterBenchmark(("floor+lookups/" + r.name).c_str(),
                                         [p](benchmark::State& s) { floorReport(s, *p, true); })
                ->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();
    }
    // clang-format on
}

}  // namespace zor::bench
