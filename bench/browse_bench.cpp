// Key presses on a browse: Down and Up at the edge of the page (each scrolls and reads a
// record), PgDn, PgUp, Ctrl-PgDn, Ctrl-PgUp and a 6-letter locator burst typed ahead, on
// 1,000 and 30,000 accounts (SHOWACCT) and on 1,000 and 1,000,000 labels (SHOWLABEL), the
// larger ones also on the PostgreSQL server when bench/run started one. Each is
// timed from the key's hand-over to the next key asked for; the figure is the median press.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "basefiles/browse_engine.hpp"
#include "basefiles/browses.hpp"
#include "basefiles/small_file_browses.hpp"
#include "basefiles/zorfiles_program.hpp"
#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "bench/bench_station.hpp"

using zor::station::Request;

namespace zor::bench {
namespace {

namespace keys = screen::keys;
constexpr int TIMED = 0;

struct FileCase {
    std::string name;
    std::function<std::filesystem::path()> dir;
    std::function<const basefiles::BrowseDecl&()> decl;
    std::optional<files::Storage> storage;  // none: the SQLite files of dir
};

// Six-letter beginnings of names spread over the file, for the locator bursts.
std::vector<std::string> locatorWords(files::DataFile& file, std::uint16_t field, int want) {
    std::vector<std::string> words;
    const auto& f = file.layout().fields[field];
    const std::int64_t n = file.records();
    for (std::int64_t pos = 1; pos <= n && static_cast<int>(words.size()) < want;
         pos += std::max<std::int64_t>(1, n / (want * 2))) {
        file.getAt(static_cast<std::int32_t>(pos));
        if (file.error() != files::OK) continue;
        const std::string w(reinterpret_cast<const char*>(file.buffer()) + f.offset, 6);
        if (std::all_of(w.begin(), w.end(),
                        [](char ch) { return keys::isCharacter(static_cast<unsigned char>(ch)); }) &&
            w.front() != ' ' && w.back() != ' ')
            words.push_back(w);
    }
    return words;
}

using Script = std::function<void(KeyClock&, files::DataFile&, std::uint16_t nameField)>;

void repeat(KeyClock& k, int times, int key, int tag = KeyClock::UNTIMED) {
    for (int i = 0; i < times; ++i) k.push(key, tag);
}

const std::vector<std::pair<std::string, Script>>& keyCases() {
    // clang-format off
    static const std::vector<std::pair<std::string, Script>> cases = {
        {"Down", [](KeyClock& k, files::DataFile&, std::uint16_t) {
             for (int c = 0; c < 3; ++c) { k.push(keys::CTRL_PGUP); repeat(k, 9, keys::DOWN); repeat(k, 300, keys::DOWN, TIMED); }
         }},
        {"Up", [](KeyClock& k, files::DataFile&, std::uint16_t) {
             for (int c = 0; c < 3; ++c) { k.push(keys::CTRL_PGDN); repeat(k, 9, keys::UP); repeat(k, 300, keys::UP, TIMED); }
         }},
        {"PgDn", [](KeyClock& k, files::DataFile&, std::uint16_t) {
             for (int c = 0; c < 6; ++c) { k.push(keys::CTRL_PGUP); repeat(k, 50, keys::PGDN, TIMED); }
         }},
        {"PgUp", [](KeyClock& k, files::DataFile&, std::uint16_t) {
             for (int c = 0; c < 6; ++c) { k.push(keys::CTRL_PGDN); repeat(k, 50, keys::PGUP, TIMED); }
         }},
        {"Ctrl-PgDn", [](KeyClock& k, files::DataFile&, std::uint16_t) {
             for (int c = 0; c < 200; ++c) { k.push(keys::CTRL_PGDN, TIMED); k.push(keys::CTRL_PGUP); }
         }},
        {"Ctrl-PgUp", [](KeyClock& k, files::DataFile&, std::uint16_t) {
             for (int c = 0; c < 200; ++c) { k.push(keys::CTRL_PGDN); k.push(keys::CTRL_PGUP, TIMED); }
         }},
        {"locator", [](KeyClock& k, files::DataFile& file, std::uint16_t field) {
             for (const std::string& w : locatorWords(file, field, 200)) {
                 for (std::size_t i = 0; i < w.size(); ++i)
                     k.push(static_cast<unsigned char>(w[i]), TIMED, i > 0);
                 k.push(keys::CTRL_PGUP);
             }
         }},
    };
    // clang-format on
    return cases;
}

void browseKeys(benchmark::State& state, const FileCase& fc, const Script& script) {
    BenchStation station(fc.dir(), zor::basefiles::ZORFILES_FILES, fc.storage.value_or(files::Storage{}));
    const basefiles::BrowseDecl& decl = fc.decl();
    files::DataFile& file = station.st.fileOf(*decl.layout);
    const std::uint16_t nameField = file.layout().keys[static_cast<std::size_t>(decl.listKey)].field;
    std::vector<double> times;
    for (auto _ : state) {
        station.keys.forget();
        script(station.keys, file, nameField);  // a first pass warms what a user's first minutes would
        station.st.REQUEST = Request::Done;
        basefiles::runBrowse(station.st, decl);
        station.keys.forget();
        script(station.keys, file, nameField);
        station.st.REQUEST = Request::Done;
        basefiles::runBrowse(station.st, decl);
        times = station.keys.times(TIMED);
        if (times.empty()) return state.SkipWithError("no key was timed");
        state.SetIterationTime(median(times));
    }
    state.counters["presses"] = static_cast<double>(times.size());
    state.counters["p99_us"] = percentile(times, 0.99) * 1e6;
    state.counters["max_us"] = percentile(times, 1.0) * 1e6;
}

}  // namespace

void registerBrowseBenchmarks() {
    static const std::vector<FileCase> files = [] {
        std::vector<FileCase> all = {
            {"accounts-1k", [] { return dataSets().smallFiles(); }, basefiles::accountsBrowse, {}},
            {"accounts-30k", [] { return dataSets().million(); }, basefiles::accountsBrowse, {}},
            {"labels-1k", [] { return dataSets().smallFiles(); }, basefiles::SHOWLABEL_BROWSE, {}},
            {"labels-1m", [] { return dataSets().million(); }, basefiles::SHOWLABEL_BROWSE, {}},
        };
        // The same browses on the server's copy of the files, over its Unix socket.
        if (auto server = serverSet("orders_1m")) {
            all.push_back({"pg-accounts-30k", [] { return dataSets().million(); }, basefiles::accountsBrowse, server});
            all.push_back({"pg-labels-1m", [] { return dataSets().million(); }, basefiles::SHOWLABEL_BROWSE, server});
        }
        return all;
    }();
    for (const auto& [key, script] : keyCases())
        for (const FileCase& fc : files) {
            const FileCase* f = &fc;
            const Script* s = &script;
            benchmark::RegisterBenchmark(("browse/" + key + "/" + fc.name).c_str(),
                                         [f, s](benchmark::State& st) { browseKeys(st, *f, *s); })
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMicrosecond);
        }
}

}  // namespace zor::bench
