// G_OPENFILES on the directory with 1M orders and 1M labels: the ten files of ZORFILES and
// the nine of ZORRPT (the orders among them), each time on a fresh environment, so with the
// one derivation of the owner password's key that a program's start makes; the same on the
// PostgreSQL server's copy when there is one, and the derivation alone.
#include <benchmark/benchmark.h>

#include <chrono>

#include "basefiles/zorfiles_program.hpp"
#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/bench_station.hpp"
#include "reports/zorrpt_program.hpp"
#include "services/files/cipher.hpp"

namespace zor::bench {
namespace {

void openFiles(benchmark::State& state, std::span<const station::SharedFile> list, const files::Storage& storage = {}) {
    { BenchStation first(dataSets().million(), list, storage); }  // derives the key, as the program's start does
    for (auto _ : state) {
        files::FileEnv env(dataSets().million(), ownerPassword(), files::KdfCost::standard(), storage);
        KeyClock keys;
        screen::Screen scr(keys);
        station::Station st(env);
        st.scr = &scr;
        const auto t0 = std::chrono::steady_clock::now();
        station::G_OPENFILES(st, list);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        for (const auto& f : list)
            if (!st.fileOf(*f.layout).isOpen()) return state.SkipWithError("a file did not open");
        station::closeFiles(st, list);
    }
}

void keyDerivation(benchmark::State& state) {
    const auto salt = files::randomSalt();
    files::CipherKey key{};
    for (auto _ : state)
        if (!files::deriveKey(ownerPassword(), salt, files::KdfCost::standard(), key))
            return state.SkipWithError("the key cannot be derived");
}

}  // namespace

// clang-format off
void registerOpenFilesBenchmarks() {
    benchmark::RegisterBenchmark("open/ZORFILES", [](benchmark::State& s) { openFiles(s, zor::basefiles::ZORFILES_FILES); })
        ->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open/ZORRPT", [](benchmark::State& s) { openFiles(s, zor::reports::ZORRPT_FILES); })
        ->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
    if (const auto server = serverSet("orders_1m")) {
        benchmark::RegisterBenchmark("pg/open/ZORFILES", [server](benchmark::State& s) {
            openFiles(s, zor::basefiles::ZORFILES_FILES, *server);
        })->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("pg/open/ZORRPT", [server](benchmark::State& s) {
            openFiles(s, zor::reports::ZORRPT_FILES, *server);
        })->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("open/key-derivation", keyDerivation)->Iterations(3)->Unit(benchmark::kMillisecond);
}
// clang-format on

}  // namespace zor::bench
