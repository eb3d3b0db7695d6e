/*
 * Turns measured benchmark results into a Markdown table that sets each figure beside its floor,
 * their ratio and a goal. rows lists the figures with the benchmark and counter names they draw
 * on; resultsTable fetches each through read, applies the goal and counts the outcome. The names
 * must match what the benchmarks register: a mismatch raises no error and shows as a missing
 * value. Times are converted to the row's unit before a goal sees them, so limits are written in
 * that unit.
 */
#include "bench/results_table.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "bench/report_runs.hpp"

namespace zor::bench {
namespace {

enum class Unit { Ms, Us, S, MB, Count };

// The switch has no default, so that a compiler can warn when a new unit is given no name.
const char* unitName(Unit u) {
    switch (u) {
    case Unit::Ms: return "ms";
    case Unit::Us: return "µs";
    case Unit::S: return "s";
    case Unit::MB: return "MB";
    case Unit::Count: return "";
    }
    return "";
}

// 0.0125 seconds become 12.5 for Ms and 12500 for Us. S, MB and Count pass unchanged.
double scaled(Unit u, double seconds) {
    switch (u) {
    case Unit::Ms: return seconds * 1e3;
    case Unit::Us: return seconds * 1e6;
    default: return seconds;
    }
}

// A measured quantity: a benchmark's wall time per iteration, the CPU time of its process
// (CPU), or one of its counters, as it stands or (a name ending in "_s") in seconds.
struct Source {
    std::string bench, counter;
};
// read tests for this before it searches the counters, so a benchmark's own counter of this name
// could not be reached.
const std::string CPU = "@cpu";

struct Goal {
    std::string text;
    // Both arguments come in the row's unit. The floor is empty when the row has none or it was
    // not measured, so a goal that compares with it must check first.
    std::function<bool(double value, std::optional<double> floor)> met;  // empty: shown only
};

struct Row {
    std::string figure;
    Unit unit;
    Source value;
    std::optional<Source> floor;
    Goal goal;
};

// Gives nothing for a failed benchmark, even if a time was recorded for it, and nothing for an
// unknown benchmark or counter.
std::optional<double> read(const Measured& m, const Source& s, Unit u) {
    if (m.failed.count(s.bench)) return std::nullopt;
    if (s.counter.empty() || s.counter == CPU) {
        const auto& times = s.counter.empty() ? m.seconds : m.cpuSeconds;
        auto it = times.find(s.bench);
        if (it == times.end()) return std::nullopt;
        return scaled(u, it->second);
    }
    auto it = m.counters.find(s.bench);
    if (it == m.counters.end()) return std::nullopt;
    auto c = it->second.find(s.counter);
    if (c == it->second.end()) return std::nullopt;
    // The suffix decides the scaling: "wall_s" at 1.5 in a row of Ms gives 1500, while "peak_mb"
    // at 48 stays 48. A counter in seconds without the suffix would be shown unscaled.
    return s.counter.ends_with("_s") ? scaled(u, c->second) : c->second;
}

// Keeps about three digits: 123.4 gives "123", 12.34 gives "12.3" and 1.234 gives "1.23". The
// range is chosen before rounding, so 99.96 prints as "100.0".
std::string number(double v) {
    char buf[32];
    if (v >= 100) std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (v >= 10) std::snprintf(buf, sizeof buf, "%.1f", v);
    else std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// A missing or zero floor fails the goal and is never divided by. With a limit of 1.2 and a floor
// of 200, a value of 230 passes (1.15) and 250 does not (1.25). The text shows one decimal, while
// the test uses r as given.
Goal ratioAtMost(double r) {
    char text[32];
    std::snprintf(text, sizeof text, "≤ %.1fx floor", r);
    return {text, [r](double v, std::optional<double> f) { return f && *f > 0 && v / *f <= r; }};
}

// The limit must be in the unit of the row that uses it, since u serves the text alone. The floor
// is ignored, so such a row can show one for comparison without being judged by it.
Goal below(double limit, Unit u) {
    return {"< " + number(limit) + " " + unitName(u), [limit](double v, std::optional<double>) { return v < limit; }};
}

// The empty function keeps a row out of the count of goals and leaves its last column blank.
const Goal INFO{"—", {}};

// These go into the benchmark names as well as the row titles, so changing one here alone loses
// its measurements.
const char* const BROWSE_KEYS[] = {"Down", "Up", "PgDn", "PgUp", "Ctrl-PgDn", "Ctrl-PgUp", "locator"};
// Each large file a browse is timed on, with the file of 1,000 records timed beside it.
const std::pair<const char*, const char*> BROWSE_FILES[] = {{"accounts-30k", "accounts-1k"},
                                                            {"labels-1m", "labels-1k"}};

// clang-format off
std::vector<Row> rows() {
    // The table shows the rows in the order they are added here.
    std::vector<Row> out;
    for (const char* key : {"SHIPKEY", "TLCKEY"})
        out.push_back({std::string("full scan through NEXT, ORD:") + key + ", 1M orders", Unit::Ms,
                       {std::string("scan/next/") + key, ""}, Source{std::string("scan/floor/") + key, ""},
                       ratioAtMost(1.2)});
    // Measured against the same floor as the scans above: a wall ratio under 1.00x is the gain
    // from the second thread, and the CPU row that follows shows what it costs.
    out.push_back({"  read and decipher ORD:SHIPKEY on two threads, 1M orders (limit), wall", Unit::Ms,
                   {"scan/two-threads/SHIPKEY", ""}, Source{"scan/floor/SHIPKEY", ""}, INFO});
    out.push_back({"  read and decipher ORD:SHIPKEY on two threads, 1M orders (limit), CPU", Unit::Ms,
                   {"scan/two-threads/SHIPKEY", CPU}, Source{"scan/floor/SHIPKEY", CPU}, INFO});
    for (const char* key : {"SHIPKEY", "TLCKEY"})
        out.push_back({std::string("  full scan through NEXT, ORD:") + key + ", CPU", Unit::Ms,
                       {std::string("scan/next/") + key, CPU}, Source{std::string("scan/floor/") + key, CPU}, INFO});
    // Per report over 1M orders and 30k accounts, to a file: in-process (a station of ZORRPT,
    // the headless screen) and ZORRPT itself on a pseudo-terminal, whole process.
    for (const BenchReport& r : benchReports()) {
        // CPU rows take the floor's CPU time too, so that like is compared with like.
        const std::string floor = "floor/" + r.name;
        out.push_back({r.name + ", in-process, wall", Unit::Ms, {"report/" + r.name, ""}, Source{floor, ""},
                       ratioAtMost(2.0)});
        out.push_back({r.name + ", in-process, CPU", Unit::Ms, {"report/" + r.name, CPU}, Source{floor, CPU}, INFO});
        // Of the reports in the table only RATELIST, which lists RATES.DAT, takes the other
        // branch.
        if (r.file == "ORDERS.DAT") {
            // Against the floor measured in turns with it (the median of each).
            out.push_back({r.name + ", ZORRPT on a pty, whole process, wall", Unit::Ms, {"pty/" + r.name, "wall_s"},
                           Source{"pty/" + r.name, "floor_wall_s"}, ratioAtMost(1.2)});
            out.push_back({r.name + ", ZORRPT on a pty, whole process, CPU", Unit::Ms, {"pty/" + r.name, "cpu_s"},
                           Source{"pty/" + r.name, "floor_cpu_s"}, ratioAtMost(1.3)});
        } else {
            // A report of a small file is mostly the program's start as a whole process: it is
            // shown against the start itself, beside its scan's floor in the rows above.
            out.push_back({"  " + r.name + ", ZORRPT on a pty, whole process, wall (floor: exec to the menu)", Unit::Ms,
                           {"pty/" + r.name, "wall_s"}, Source{"start/ZORRPT", ""}, INFO});
            out.push_back({"  " + r.name + ", ZORRPT on a pty, whole process, CPU (floor: exec to exit from the menu)",
                           Unit::Ms, {"pty/" + r.name, "cpu_s"}, Source{"start/ZORRPT", "cpu_s"}, INFO});
        }
        // The same condition under which the benchmark is registered; without it the row would
        // stay empty for reports that make no look-ups.
        if (!r.lookUps.empty())
            out.push_back({"  floor of " + r.name + " with its look-ups by code", Unit::Ms,
                           {"floor+lookups/" + r.name, ""}, Source{floor, ""}, INFO});
    }
    // The same measurement as in SHIPACTIV's row above, held here to a second floor, so it counts
    // towards two goals.
    out.push_back({"SHIPACTIV, ZORRPT on a pty, wall (floor: the two-thread limit)", Unit::Ms, {"pty/SHIPACTIV", "wall_s"},
                   Source{"scan/two-threads/SHIPKEY", ""}, ratioAtMost(2.0)});
    out.push_back({"  SHIPACTIV, in-process, wall (floor: the two-thread limit)", Unit::Ms, {"report/SHIPACTIV", ""},
                   Source{"scan/two-threads/SHIPKEY", ""}, INFO});
    for (const BenchReport& r : benchReports()) {
        // The first of each pair is the spelling in the benchmark name, the second the one in the
        // title.
        for (const auto& [size, shown] : {std::pair{"100k", "100k"}, std::pair{"1m", "1M"}})
            out.push_back({r.name + " peak private memory of the process, " + shown + " orders", Unit::MB,
                           {"peak/" + r.name + "/" + size, "peak_mb"}, std::nullopt, below(64, Unit::MB)});
        // Ten times the orders may cost a tenth more memory: 20 MB at 100k allow 22 MB at 1M.
        // Without the figure at 100k the goal is not met.
        out.push_back({r.name + " peak private memory of the run itself, 1M orders (floor: at 100k)", Unit::MB,
                       {"peak/" + r.name + "/1m", "report_peak_mb"}, Source{"peak/" + r.name + "/100k", "report_peak_mb"},
                       {"≤ 1.1x at 100k", [](double v, std::optional<double> f) { return f && v <= *f * 1.1; }}});
    }
    // The viewer over the report once written: neither its opening nor a jump to the last
    // page may grow with the report (floor: the same at 100k orders).
    const Source viewer1m{"viewer/SHIPACTIV/1m", ""}, viewer100k{"viewer/SHIPACTIV/100k", ""};
    // One benchmark per size supplies all the viewer figures: its own time is the opening, and the
    // rest are counters picked by name.
    auto viewerAt = [](const Source& s, const std::string& counter) { return Source{s.bench, counter}; };
    out.push_back({"viewer on SHIPACTIV, 1M orders: open to the first screen (median; floor: at 100k)", Unit::Us,
                   viewer1m, viewer100k, below(50000, Unit::Us)});
    out.push_back({"viewer on SHIPACTIV, 1M orders: Ctrl-PgDn to the last page (median; floor: at 100k)", Unit::Us,
                   viewerAt(viewer1m, "last_page_s"), viewerAt(viewer100k, "last_page_s"), below(50000, Unit::Us)});
    out.push_back({"  viewer PgDn, 1M orders (median; floor: at 100k)", Unit::Us, viewerAt(viewer1m, "page_down_s"),
                   viewerAt(viewer100k, "page_down_s"), INFO});
    out.push_back({"  viewer slowest open of 200, 1M orders (floor: at 100k)", Unit::Us, viewerAt(viewer1m, "open_max_s"),
                   viewerAt(viewer100k, "open_max_s"), INFO});
    out.push_back({"  viewer slowest Ctrl-PgDn of 200, 1M orders (floor: at 100k)", Unit::Us,
                   viewerAt(viewer1m, "last_page_max_s"), viewerAt(viewer100k, "last_page_max_s"), INFO});
    out.push_back({"  viewer CPU for open, PgDn, Ctrl-PgDn and Esc, 1M orders (floor: at 100k)", Unit::Us,
                   viewerAt(viewer1m, "cycle_cpu_s"), viewerAt(viewer100k, "cycle_cpu_s"), INFO});
    out.push_back({"  SHIPACTIV written to a port that shows it, 1M orders, wall (floor: to a file)", Unit::Ms,
                   viewerAt(viewer1m, "written_s"), Source{"report/SHIPACTIV", ""}, INFO});
    // The name "report_mb" lacks the seconds suffix, so the value is shown as it was recorded.
    out.push_back({"  SHIPACTIV kept for the screen, 1M orders (floor: at 100k)", Unit::MB, viewerAt(viewer1m, "report_mb"),
                   viewerAt(viewer100k, "report_mb"), INFO});
    // The floor of a browse key is the same browse on a file of 1,000 records, timed in the same
    // rounds: the cost of a press must not grow with the file.
    const Goal flat{"< 1000 µs, ≤ 1.3x at 1k",
                    [](double v, std::optional<double> f) { return v < 1000 && f && v <= *f * 1.3; }};
    for (const char* key : BROWSE_KEYS)
        for (const auto& [file, small] : BROWSE_FILES) {
            const std::string bench = std::string("browse/") + key + "/" + file;
            // The time on the small file is a counter of the large file's benchmark, because both
            // are timed in the same rounds.
            const Source atSmall{bench, "at_1k_s"};
            // Value and floor are the same here, so the ratio is 1.00x and the goal comes down to
            // its limit of 1000 µs.
            out.push_back({std::string("browse ") + key + ", " + small + " (median press)", Unit::Us, atSmall, atSmall,
                           flat});
            // With 200 µs on the small file, a press on the large one may take up to 260 µs.
            out.push_back({std::string("browse ") + key + ", " + file + " (median press)", Unit::Us, {bench, ""}, atSmall,
                           flat});
        }
    out.push_back({"G_OPENFILES, ZORFILES' ten files (1M labels), its one key derivation included", Unit::Ms, {"open/ZORFILES", ""},
                   std::nullopt, below(300, Unit::Ms)});
    out.push_back({"G_OPENFILES, ZORRPT's nine files (1M orders), its one key derivation included", Unit::Ms, {"open/ZORRPT", ""},
                   std::nullopt, below(300, Unit::Ms)});
    // Shown by itself so that the derivation's share of the two openings above can be read off.
    out.push_back({"  owner-password key derivation (one)", Unit::Ms, {"open/key-derivation", ""},
                   std::nullopt, INFO});
    for (const char* program : {"ZORRPT", "ZORFILES"}) {
        const std::string name = std::string("start/") + program;
        // The floor is a counter of the same benchmark, so both figures come from one measurement.
        out.push_back({std::string(program) + " on a pty, exec to the menu on screen (floor: one derivation)", Unit::Ms,
                       {name, "menu_s"}, Source{name, "floor_s"}, ratioAtMost(1.3)});
        out.push_back({std::string("  key derivations ") + program + " made", Unit::Count, {name, "derivations"},
                       std::nullopt, INFO});
        out.push_back({std::string("  ") + program + " CPU, exec to exit from the menu", Unit::Ms, {name, "cpu_s"},
                       std::nullopt, INFO});
    }
    // The same on the PostgreSQL server over its Unix socket: a report against the same report
    // on the SQLite files in this run, a browse key and the opening of the files.
    for (const BenchReport& r : benchReports()) {
        // The floor here is the SQLite run, not the bare scan. The server benchmarks are
        // registered only when a server set is found; otherwise these rows still count as goals,
        // not measured.
        out.push_back({r.name + ", in-process on PostgreSQL (floor: on SQLite), wall", Unit::Ms, {"pg/report/" + r.name, ""},
                       Source{"report/" + r.name, ""}, ratioAtMost(2.0)});
        out.push_back({"  " + r.name + ", in-process on PostgreSQL (floor: on SQLite), CPU", Unit::Ms,
                       {"pg/report/" + r.name, CPU}, Source{"report/" + r.name, CPU}, INFO});
    }
    for (const char* key : BROWSE_KEYS)
        for (const char* file : {"accounts-30k", "labels-1m"}) {
            // The two benchmark names differ only in "pg-": "browse/Down/pg-labels-1m" is set
            // against "browse/Down/labels-1m".
            const std::string prefix = std::string("browse/") + key + "/";
            out.push_back({std::string("browse ") + key + ", " + file + " on PostgreSQL (median press; floor: on SQLite)",
                           Unit::Us, {prefix + "pg-" + file, ""}, Source{prefix + file, ""}, below(1000, Unit::Us)});
        }
    // Judged by the limit of 300 ms alone; the SQLite time only supplies the ratio.
    out.push_back({"G_OPENFILES on PostgreSQL, ZORFILES' ten files, its one key derivation included", Unit::Ms, {"pg/open/ZORFILES", ""},
                   Source{"open/ZORFILES", ""}, below(300, Unit::Ms)});
    out.push_back({"G_OPENFILES on PostgreSQL, ZORRPT's nine files, its one key derivation included", Unit::Ms, {"pg/open/ZORRPT", ""},
                   Source{"open/ZORRPT", ""}, below(300, Unit::Ms)});
    out.push_back({"form save, UPDLABEL on 1M labels (median)", Unit::Ms, {"form-save/labels-1m", ""}, std::nullopt,
                   below(5, Unit::Ms)});
    out.push_back({"zoradmin import of 1M orders", Unit::S, {"import/orders-1m", ""}, std::nullopt,
                   below(60, Unit::S)});
    return out;
}
// clang-format on

}  // namespace

// Every row gives a line, measured or not, so the table keeps its shape after a partial run.
Table resultsTable(const Measured& m) {
    Table t;
    t.markdown = "| Figure | Value | Floor | Ratio | Goal | Met? |\n|---|---:|---:|---:|---|---|\n";
    for (const Row& row : rows()) {
        const auto v = read(m, row.value, row.unit);
        const auto f = row.floor ? read(m, *row.floor, row.unit) : std::nullopt;
        const std::string unit = unitName(row.unit);
        std::string met = "";
        if (row.goal.met) {
            // Counted before the value is looked at: a goal that was not measured raises goals but
            // not met.
            ++t.goals;
            const bool ok = v && row.goal.met(*v, f);
            t.met += ok;
            // Tells a missing value apart from a missed goal. A missing floor is no such case: it
            // goes to the goal, which decides.
            met = !v ? "not measured" : ok ? "yes" : "**no**";
        }
        auto shown = [&](double x) {
            // Adding 0.5 before the cast rounds to the nearest whole number, so 0.9999 is shown as
            // 1 and not 0.
            return row.unit == Unit::Count ? std::to_string(static_cast<long long>(x + 0.5)) : number(x) + " " + unit;
        };
        // The ratio needs both values and a floor above zero: 240 over 200 is shown as "1.20x",
        // and a dash stands for whatever is missing.
        t.markdown += "| " + row.figure + " | " + (v ? shown(*v) : "—") + " | " + (f ? shown(*f) : "—") + " | " +
                      (v && f && *f > 0 ? number(*v / *f) + "x" : "—") + " | " + row.goal.text + " | " + met + " |\n";
    }
    return t;
}

}  // namespace zor::bench
