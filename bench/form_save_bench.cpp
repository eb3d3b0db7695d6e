// A form save on the labels file of 1M records: UPDLABEL changes a label, and F10 completes
// and saves it (hold, read again, compare with the copy taken at the start, rewrite, commit).
// Timed from F10 until the form returns; the figure is the median save. The labels are put
// back afterwards, so the generated data stays as it was made.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "basefiles/form_small_files.hpp"
#include "basefiles/zorfiles_program.hpp"
#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/bench_station.hpp"

using zor::station::Request;

namespace zor::bench {
namespace {

namespace keys = screen::keys;
constexpr int SAVE = 0;
constexpr int SAVES = 300;

void formSave(benchmark::State& state) {
    BenchStation station(dataSets().million(), zor::basefiles::ZORFILES_FILES);
    station::Station& st = station.st;
    const std::int64_t n = st.labels.records();
    std::vector<std::pair<std::int32_t, data::LabelsRecord>> originals;
    int refused = 0;
    for (auto _ : state) {
        station.keys.forget();
        for (int i = 0; i < SAVES; ++i) {
            const auto pos = static_cast<std::int32_t>(1 + (static_cast<std::int64_t>(i) * 7919 * 131) % n);
            st.labels.getAt(pos);
            if (st.labels.error() != files::OK) continue;
            originals.emplace_back(pos, st.LAB);
            char label[26];
            std::snprintf(label, sizeof label, "BENCH LABEL %06d", i);
            for (const char* c = label; *c; ++c) station.keys.push(static_cast<unsigned char>(*c));
            station.keys.push(keys::F10, SAVE);
            st.REQUEST = Request::Change;
            basefiles::UPDLABEL(st);
            station.keys.finish();
            if (st.REQUEST != Request::Done) ++refused;
        }
        const auto& times = station.keys.times(SAVE);
        if (times.empty()) return state.SkipWithError("no save was timed");
        state.SetIterationTime(median(times));
        state.counters["saves"] = static_cast<double>(times.size());
        state.counters["p99_ms"] = percentile(times, 0.99) * 1e3;
    }
    state.counters["not_saved"] = refused;
    for (const auto& [pos, rec] : originals) {
        st.labels.getAt(pos);
        st.LAB = rec;
        st.labels.put();
    }
}

}  // namespace

void registerFormSaveBenchmarks() {
    benchmark::RegisterBenchmark("form-save/labels-1m", formSave)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace zor::bench
