// A full scan of 1M orders in the order of a key: through NEXT of the file layer, and the
// floor (the same file read with SQLite and libsodium alone). ORD:TLCKEY holds hundreds of
// thousands of equal zeros, so it shows whether a step among ties stays cheap.
#include <benchmark/benchmark.h>

#include <cstring>
#include <exception>
#include <thread>

#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/direct_file.hpp"
#include "data/orders.hpp"
#include "services/files/data_file.hpp"

namespace zor::bench {
namespace {

void floorScan(benchmark::State& state, const std::string& key) {
    DirectFile file((dataSets().million() / "ORDERS.DAT").string(), ownerPassword());
    std::int64_t n = 0;
    for (auto _ : state) {
        long sum = 0;
        n = file.scan(key, [&](std::int64_t, const unsigned char* plain) {
            data::OrdersRecord o;
            std::memcpy(&o, plain, sizeof o);
            sum += o.SHIPACCT;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records"] = static_cast<double>(n);
    state.SetItemsProcessed(state.iterations() * n);
}

// The limit of two cores: two connections, each reading and deciphering one half of the key
// order on a thread of its own.
void twoThreadScan(benchmark::State& state, const std::string& key) {
    const std::string path = (dataSets().million() / "ORDERS.DAT").string();
    DirectFile lower(path, ownerPassword()), upper(path, ownerPassword());
    lower.middleOf(key);  // before the timing: finding it is a count and a walk to the middle
    upper.middleOf(key);
    std::int64_t n = 0;
    for (auto _ : state) {
        std::int64_t fromUpper = 0;
        std::exception_ptr failed;
        std::thread second([&] {
            try {
                fromUpper = upper.scanHalf(key, true);
            } catch (...) {
                failed = std::current_exception();
            }
        });
        const std::int64_t fromLower = lower.scanHalf(key, false);
        second.join();
        if (failed) std::rethrow_exception(failed);
        n = fromLower + fromUpper;
    }
    state.counters["records"] = static_cast<double>(n);
}

void nextScan(benchmark::State& state, int key) {
    files::FileEnv env(dataSets().million(), ownerPassword());
    files::TypedFile<data::OrdersRecord> orders(env, data::ORDERS);
    orders.open();
    if (orders.error() != files::OK) return state.SkipWithError(orders.errorText().c_str());
    std::int64_t n = 0;
    for (auto _ : state) {
        long sum = 0;
        n = 0;
        orders.set(key);
        for (;;) {
            orders.next();
            if (orders.error() != files::OK) break;
            sum += orders.rec.SHIPACCT;
            ++n;
        }
        if (orders.error() != files::RECORD_NOT_FOUND) return state.SkipWithError(orders.errorText().c_str());
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records"] = static_cast<double>(n);
    state.counters["rows_fetched_per_record"] =
        static_cast<double>(orders.rowsFetched()) / static_cast<double>(orders.recordsRead());
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

void registerScanBenchmarks() {
    const std::pair<const char*, int> keys[] = {{"SHIPKEY", data::ORD_SHIPKEY}, {"TLCKEY", data::ORD_TLCKEY}};
    // clang-format off
    for (const auto& [name, key] : keys) {
        const std::string n = name;
        benchmark::RegisterBenchmark(("scan/floor/" + n).c_str(), [n](benchmark::State& s) { floorScan(s, n); })
            ->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("scan/next/" + n).c_str(), [k = key](benchmark::State& s) { nextScan(s, k); })
            ->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
    }
    benchmark::RegisterBenchmark("scan/two-threads/SHIPKEY", [](benchmark::State& s) { twoThreadScan(s, "SHIPKEY"); })
        ->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();
}
// clang-format on

}  // namespace zor::bench
