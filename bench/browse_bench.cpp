// Key presses on a browse: Down and Up at the edge of the page (each scrolls and reads a
// record), PgDn, PgUp, Ctrl-PgDn, Ctrl-PgUp and a 6-letter locator burst typed ahead, on
// 30,000 accounts (SHOWACCT) and 1,000,000 labels (SHOWLABEL), each beside the same browse
// on 1,000 records, and on the PostgreSQL server when bench/run started one. Each press is
// timed from the key's hand-over to the next key asked for; the figure is the median press.
// The large file and the small one are timed in the same rounds, taking turns, so that the
// machine's drift between two moments falls on both alike.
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

constexpr int ROUNDS = 4;

struct FileCase {
    std::string name;
    std::function<std::filesystem::path()> dir;
    std::function<const basefiles::BrowseDecl&()> decl;
    std::optional<files::Storage> storage;  // none: the SQLite files of dir
    const FileCase* small = nullptr;        // the same browse on 1,000 records, timed beside it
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

// One browse on the files of one station, and the presses timed on it so far.
class BrowseRun {
public:
    explicit BrowseRun(const FileCase& fc)
        : station_(fc.dir(), zor::basefiles::ZORFILES_FILES, fc.storage.value_or(files::Storage{})),
          decl_(fc.decl()),
          file_(station_.st.fileOf(*decl_.layout)),
          nameField_(file_.layout().keys[static_cast<std::size_t>(decl_.listKey)].field) {}

    // The script played once through the browse; timed: its presses are kept.
    void pass(const Script& script, bool timed) {
        station_.keys.forget();
        script(station_.keys, file_, nameField_);
        station_.st.REQUEST = Request::Done;
        basefiles::runBrowse(station_.st, decl_);
        if (!timed) return;
        const std::vector<double>& t = station_.keys.times(TIMED);
        times_.insert(times_.end(), t.begin(), t.end());
    }
    const std::vector<double>& times() const { return times_; }

private:
    BenchStation station_;
    const basefiles::BrowseDecl& decl_;
    files::DataFile& file_;
    std::uint16_t nameField_;
    std::vector<double> times_;
};

void browseKeys(benchmark::State& state, const FileCase& fc, const Script& script) {
    BrowseRun large(fc);
    std::optional<BrowseRun> small;
    if (fc.small) small.emplace(*fc.small);
    for (auto _ : state) {
        // A first pass on each warms what a user's first minutes would.
        large.pass(script, false);
        if (small) small->pass(script, false);
        for (int r = 0; r < ROUNDS; ++r) {
            if (small && r % 2 == 0) small->pass(script, true);
            large.pass(script, true);
            if (small && r % 2 == 1) small->pass(script, true);
        }
        if (large.times().empty() || (small && small->times().empty())) return state.SkipWithError("no key was timed");
        state.SetIterationTime(median(large.times()));
    }
    const std::vector<double>& times = large.times();
    state.counters["presses"] = static_cast<double>(times.size());
    state.counters["p99_us"] = percentile(times, 0.99) * 1e6;
    state.counters["max_us"] = percentile(times, 1.0) * 1e6;
    if (small) state.counters["at_1k_s"] = median(small->times());
}

}  // namespace

void registerBrowseBenchmarks() {
    static const FileCase accounts1k{
        "accounts-1k", [] { return dataSets().smallFiles(); }, basefiles::accountsBrowse, {}};
    static const FileCase labels1k{
        "labels-1k", [] { return dataSets().smallFiles(); }, basefiles::SHOWLABEL_BROWSE, {}};
    static const std::vector<FileCase> files = [] {
        std::vector<FileCase> all = {
            {"accounts-30k", [] { return dataSets().million(); }, basefiles::accountsBrowse, {}, &accounts1k},
            {"labels-1m", [] { return dataSets().million(); }, basefiles::SHOWLABEL_BROWSE, {}, &labels1k},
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
