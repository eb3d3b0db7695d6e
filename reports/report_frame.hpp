#pragma once
// The common frame every report prints in. A report is its declaration (file and key, page
// length, bands) plus its filter and its totals, given as the declaration's hooks:
//
//   clear the record buffer; send a carriage return to the device (afresh);
//   read the first record taken by the filter; put "+" before the device name; open the report
//   (first page header); for each record taken: [group footer and heading when the group
//   changes], detail band, look at the keyboard, totals, read on; last group footer;
//   closing bands; look at the keyboard; close (page footer); take the "+" away again.
//
// Looking at the keyboard reads every waiting key; Ctrl-Esc (F12) ends the report at once
// with its page footer. A printer that keeps the report waiting looks at it too: a stop there
// gives the rest of the output up, and a print command of a stopped run gets its end of
// input and a grace time before it is terminated. With no record taken, no group heading or footer prints (unless the
// group has an emptyGroup hook): the report is its page header and closing bands.
// Damaged records are passed over; one line after the closing bands says how many.
//
// A report that cannot be printed anywhere (not even the standard printer opens) or whose
// printer failed on the way is told to the user on the console once the run is over. A
// report whose destination shows it on the screen is shown then, printed or stopped; from
// there the same pages can be printed on another port.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/bands.hpp"
#include "reports/record_source.hpp"
#include "reports/report_console.hpp"
#include "reports/report_settings.hpp"
#include "services/print/page_layout.hpp"
#include "services/print/printer.hpp"

namespace zor::reports {

// How often a running report looks at the keyboard and redraws its progress line. A look is a
// read of the terminal and a redraw a screen update, too dear for every record of a long
// report; Ctrl-Esc (F12) still stops it within `look`.
struct ReportPace {
    int bandsPerLook = 256;                   // detail bands printed between looks at most
    std::chrono::milliseconds look{50};       // time between looks at most
    std::chrono::milliseconds progress{100};  // time between redraws of the progress line at least
    // Read after every band: the system's coarse clock costs a fraction of the precise one;
    // a look comes a tick early and a redraw a tick late, so both times still hold.
    std::chrono::steady_clock::time_point (*now)() = &coarseNow;
    std::chrono::nanoseconds tick = coarseTick();  // how far now() may be behind the time
    static std::chrono::steady_clock::time_point coarseNow();
    static std::chrono::nanoseconds coarseTick();

    // A look after every band and every redraw made: what a test of the frame's steps wants.
    static ReportPace everyBand();
};

inline ReportPace ReportPace::everyBand() {
    ReportPace pace;
    pace.bandsPerLook = 1;
    pace.look = pace.progress = std::chrono::milliseconds(0);
    pace.tick = std::chrono::nanoseconds(0);
    return pace;
}

// What every report runs with.
struct ReportEnv {
    ReportSettings& settings;
    print::Printer& printer;
    ReportConsole& console;
    ReportPace pace{};
};

using Hook = std::function<void()>;

// Records that share a value print under a heading and end with a footer.
struct GroupBands {
    std::function<std::int64_t()> value{};  // the grouping field of the record in the buffer
    Band heading{};
    Band footer{};
    Hook beforeHeading{};  // reset the group's totals, look up what the heading shows
    Hook beforeFooter{};
    Hook afterFooter{};
    bool keyboardAfterBands = false;  // look at the keyboard after the heading and the footer too
    // With no record taken, a report that sets this still prints one heading and footer
    // around nothing: the hook blanks what they show (in place of beforeHeading).
    Hook emptyGroup{};
};

struct ReportDeclaration {
    std::string title{};      // for the progress line, and the title of a PDF
    std::string procedure{};  // what a PDF file or a print job is named by; the title when empty
    RecordSource* source = nullptr;
    int pageLength = 60;  // body lines; page length plus header lines make 66
    Band pageHeader{};
    Band pageFooter{};             // a single carriage return unless a report says otherwise
    Hook beforeRun{};              // reset the report's totals
    std::function<bool()> take{};  // look-ups and filter for the record just read; empty takes all
    Hook beforeDetail{};
    Band detail{};
    Hook afterDetail{};  // add the printed record to the totals
    std::optional<GroupBands> group{};
    std::vector<Band> closing{};
};

class ReportFrame {
public:
    explicit ReportFrame(ReportEnv& env) : env_(env) {}

    // Today's date for the page header's date field; looked at again after a read, once a
    // second at most (the clock's date is a time-zone conversion, too dear for every record).
    std::int32_t headerDate = 0;

    // False when the user stopped the report or it could not be printed.
    bool run(const ReportDeclaration& report);
    long recordsRead() const { return read_; }

    static constexpr long PROGRESS_EVERY = 500;  // records read between updates of the screen
    static std::string progressText(const std::string& title, long recordsRead);
    // The line after the closing bands when damaged records were passed over.
    static std::string damagedLine(long skipped);

private:
    bool print();
    // The pages of a report shown on the screen printed again, as they are, on `device`.
    bool printAgain(const print::ReportPages& pages, const std::string& device);
    // Runs `step` as a print run of the printer: the printer asks this report while it waits,
    // and what went wrong is told at the end. False when nothing could be printed.
    bool runOnPrinter(print::PrintRun run, const std::function<bool()>& step, bool& finished);
    bool printBody(print::PageLayout& page);
    bool printEmptyGroup(print::PageLayout& page);
    bool printBand(print::PageLayout& page, const Band& band, bool thenLookAtKeyboard);
    bool openGroup(print::PageLayout& page);
    bool closeGroup(print::PageLayout& page);
    void readNextTaken();
    bool lookAtKeyboard();      // false when the user stops the report
    bool lookAtKeyboardSoon();  // the same when the pace asks for a look now, else true
    // Asked by the printer while it waits for a device or a print command: F12 (Ctrl-Esc)
    // stops the report, an ending signal ends the wait at once; what is awaited shows on
    // the progress line.
    print::Wait whileWaiting(std::string_view what);
    void showProgress();
    void showProgressSoon();  // when the pace allows a redraw now
    void lookAtDate();        // headerDate, when DATE_LOOKS have passed since the last look
    static constexpr std::chrono::seconds DATE_LOOKS{1};

    ReportEnv& env_;
    const ReportDeclaration* report_ = nullptr;
    bool end_ = false;
    bool stopped_ = false;  // by a key typed while the printer was waited for
    long read_ = 0;
    long shownRead_ = -1;  // the count the progress line shows
    int bandsSinceLook_ = 0;
    std::chrono::steady_clock::time_point lastLook_{}, lastShown_{};
    std::optional<std::chrono::steady_clock::time_point> dateLooked_;
    std::string image_;  // the band printing now, in storage kept from band to band
    std::int64_t groupValue_ = 0;
};

}  // namespace zor::reports
