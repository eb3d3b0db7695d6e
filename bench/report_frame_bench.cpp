// The report frame printing one-line details to a file: the cost per record, with the
// progress line on a (headless) screen and without one. Registered by its BENCHMARK lines.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "reports/report_frame.hpp"
#include "reports/screen_report_console.hpp"
#include "services/screen/headless.hpp"

namespace {

using namespace zor;
using namespace zor::reports;

// Makes its records in memory, so that no file reading enters the time. Each readNext overwrites
// code and amount in place, and the report's fields are declared on those members.
class CountingSource : public RecordSource {
public:
    explicit CountingSource(long n) : n_(n) {}
    long code = 0;
    Decimal amount;
    std::string name = "MIDWEST FREIGHT LINES";
    void clearToLowest() override { code = 0; }
    void start() override { i_ = 0; }
    // The only sign of the end: readNext returns true even past n_, so this has to be asked first.
    bool atEnd() override { return i_ >= n_; }
    bool readNext() override {
        code = ++i_;
        // The third record has code 3 and an amount of 21 units.
        amount = Decimal::fromUnits(i_ * 7, 2);
        return true;
    }

private:
    long n_, i_ = 0;
};

// Reports no key typed and drops all output, which leaves the frame's own work to be timed.
class QuietConsole : public ReportConsole {
public:
    std::optional<int> typedKey() override { return std::nullopt; }
    void showProgress(std::string_view) override {}
    void endProgress() override {}
    void tellProblem(std::string_view) override {}
    void view(const print::ReportPages&, ReportSettings&, const PrintOn&) override {}  // a file port shows nothing
};

// Shared by both benchmarks, so that they differ in the console alone. The process id in the
// directory name keeps runs at the same time apart.
void runFrame(benchmark::State& state, ReportConsole& console) {
    auto dir = std::filesystem::temp_directory_path() / ("zor-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ReportSettings g;
    g.device = "LPT1";
    print::Printer printer({{"LPT1", print::Destination::file("bench.txt")}}, dir);
    ReportEnv env{g, printer, console};
    for (auto _ : state) {
        // A new source and frame for each iteration, since a source counts up once; both must
        // outlive the declaration that refers to them.
        CountingSource source(state.range(0));
        ReportFrame frame(env);
        ReportDeclaration d{
            .title = "BENCH",
            .source = &source,
            .pageLength = 60,
            .pageHeader = {6,
                           {constant(3, 20, "BENCH REPORT"), date(3, 50, frame.headerDate),
                            number(3, 60, g.page, "##0")}},
            .detail = {1,
                       {number(1, 13, source.code, "#####0", Zero::Blank), text(1, 21, source.name, 20),
                        number(1, 70, source.amount, "$##,##0.00", Zero::Blank)}},
        };
        frame.run(d);
    }
    // Two iterations over 100000 records count as 200000 items, which gives a rate per record.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}

void BM_FrameQuiet(benchmark::State& state) {
    QuietConsole console;
    runFrame(state, console);
}

// Its time above that of BM_FrameQuiet is the price of the progress line. Terminal, screen and
// console are built in this order because each takes the one before.
void BM_FrameWithProgressOnScreen(benchmark::State& state) {
    screen::Headless terminal;
    screen::Screen scr(terminal);
    ScreenReportConsole console(scr);
    runFrame(state, console);
}

BENCHMARK(BM_FrameQuiet)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithProgressOnScreen)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
