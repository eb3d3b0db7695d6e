/*
 * Runs a declared report from its first record to its last band. run opens a printer run around
 * print, which reads one record ahead; printBody then alternates between printing the record in
 * the buffer and fetching the next, closing and opening groups when the group value changes. A
 * false result from the printing steps means that the user stopped, and it is passed up until
 * print tells the printer. The keyboard, the date and the progress line are looked at sparingly,
 * so that they don't slow each record. A second path, printAgain, sends pages already made to a
 * device.
 */
#include "reports/report_frame.hpp"

#include <time.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "services/screen/end_signal.hpp"
#include "services/screen/grid.hpp"
#include "services/screen/keys.hpp"
#include "services/values/dates.hpp"

namespace zor::reports {

namespace {

// device carries the "+" (append) only while the report runs, whatever way it ends.
class AppendMark {
public:
    // A device that already starts with "+" is left as it is and keeps its mark afterwards; LPT1
    // becomes +LPT1 and then LPT1 again.
    explicit AppendMark(std::string& device) : device_(device) {
        if (device_.empty() || device_.front() != '+') {
            device_.insert(device_.begin(), '+');
            added_ = true;
        }
    }
    ~AppendMark() {
        if (added_ && !device_.empty() && device_.front() == '+') device_.erase(0, 1);
    }
    AppendMark(const AppendMark&) = delete;
    AppendMark& operator=(const AppendMark&) = delete;

private:
    std::string& device_;
    bool added_ = false;
};

void call(const Hook& hook) {
    if (hook) hook();
}

// The printer asks the running report while it waits; before and after, whoever asked before.
class AskWhileWaiting {
public:
    AskWhileWaiting(print::Patience& patience, std::function<print::Wait(std::string_view)> ask)
        : patience_(patience), before_(std::exchange(patience.ask, std::move(ask))) {}
    ~AskWhileWaiting() { patience_.ask = std::move(before_); }
    AskWhileWaiting(const AskWhileWaiting&) = delete;
    AskWhileWaiting& operator=(const AskWhileWaiting&) = delete;

private:
    print::Patience& patience_;
    std::function<print::Wait(std::string_view)> before_;
};

// A title names the run when the report gives no procedure name: words joined by "-".
print::PrintRun printRun(const ReportDeclaration& report, const ReportSettings& g) {
    std::string name = report.procedure;
    // A title such as A/R LIST gives A-R-LIST.
    if (name.empty())
        for (char c : report.title) name += c == ' ' || c == '/' ? '-' : c;
    return {
        .report = name, .title = report.title, .author = g.company, .day = dates::today(), .began = std::time(nullptr)};
}

bool isStopKey(int key) { return key == screen::keys::CTRL_ESC || key == screen::keys::F12; }

}  // namespace

std::chrono::steady_clock::time_point ReportPace::coarseNow() {
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) != 0) return std::chrono::steady_clock::now();
    // The steady clock is CLOCK_MONOTONIC, of which this is the coarse reading.
    return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

std::chrono::nanoseconds ReportPace::coarseTick() {
    timespec t{};
    if (clock_getres(CLOCK_MONOTONIC_COARSE, &t) != 0) return std::chrono::nanoseconds(0);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

std::string ReportFrame::progressText(const std::string& title, long recordsRead) {
    const std::string lead = "PRINTING ";
    const std::string count = " - " + std::to_string(recordsRead) + " RECORDS READ - F12 STOPS";
    constexpr std::size_t width = screen::COLS;
    // The test keeps the unsigned subtraction from wrapping. With 80 columns and 12345 records, 80
    // - 9 - 33 leaves 38, so the title is cut at 30.
    const std::size_t room = width > lead.size() + count.size() ? width - lead.size() - count.size() : 0;
    return lead + title.substr(0, std::min<std::size_t>(room, 30)) + count;
}

std::string ReportFrame::damagedLine(long skipped) {
    return std::to_string(skipped) + " DAMAGED RECORD(S) SKIPPED - RUN ZORADMIN REPAIR\r\n";
}

void ReportFrame::showProgress() {
    env_.console.showProgress(progressText(report_->title, read_));
    shownRead_ = read_;
    lastShown_ = env_.pace.now();
}

void ReportFrame::showProgressSoon() {
    // Readings of a clock that moves in ticks can overstate the time passed by up to a tick;
    // adding one makes sure the full interval is over. lookAtKeyboardSoon subtracts it instead, to
    // look early rather than late.
    if (env_.pace.now() - lastShown_ >= env_.pace.progress + env_.pace.tick) showProgress();
}

bool ReportFrame::run(const ReportDeclaration& report) {
    if (!report.source) throw std::logic_error("report \"" + report.title + "\" names no file to list");
    // Only the address is kept, so the declaration must live until run returns.
    report_ = &report;
    read_ = 0;
    bandsSinceLook_ = 0;
    lastLook_ = env_.pace.now();
    showProgress();
    bool finished = false;
    runOnPrinter(
        printRun(report, env_.settings), [this] { return print(); }, finished);
    if (auto shown = env_.printer.takeShown()) {
        env_.console.view(*shown, env_.settings,
                          [this, &shown](const std::string& device) { return printAgain(*shown, device); });
    }
    return finished;
}

bool ReportFrame::runOnPrinter(print::PrintRun run, const std::function<bool()>& step, bool& finished) {
    // A stop asked for in an earlier run must not end this one; printAgain comes through here too.
    stopped_ = false;
    env_.printer.beginRun(std::move(run));
    AskWhileWaiting asking(env_.printer.patience(), [this](std::string_view what) { return whileWaiting(what); });
    std::string problem;
    try {
        finished = step();
        problem = env_.printer.endRun();
    } catch (const print::PrintError& nowhere) {
        // Not even the standard printer opens: the report is not printed, and the user is told.
        env_.printer.endRun();
        problem = nowhere.what();
    }
    env_.console.endProgress();
    if (!problem.empty()) env_.console.tellProblem(problem);
    // Tells only whether the printer had trouble: a run the user stopped can return true here with
    // finished false.
    return problem.empty();
}

bool ReportFrame::printAgain(const print::ReportPages& pages, const std::string& device) {
    if (env_.printer.candidates(print::parseDeviceName(device)).front().kind == print::Destination::Kind::View) {
        env_.console.tellProblem(device + ": SHOWS REPORTS ON THE SCREEN ONLY");
        return false;
    }
    constexpr std::size_t CHUNK = 256 * 1024;
    const std::string title = pages.run().title.substr(0, 30);
    bool finished = false;
    const bool told = runOnPrinter(
        pages.run(),
        [&] {
            auto out = env_.printer.open(device);
            // Empty pages skip the loop, so the division never meets a size of 0. For 1 MiB the
            // line shows 0, 25, 50 and 75, the share sent before the chunk at hand.
            for (std::uint64_t at = 0; at < pages.size(); at += CHUNK) {
                env_.console.showProgress("PRINTING " + title + " - " + std::to_string(at * 100 / pages.size()) +
                                          "% SENT - F12 STOPS");
                out->write(pages.bytes(at, CHUNK));
                if (!lookAtKeyboard()) {
                    out->close();
                    env_.printer.stopRun();
                    return false;
                }
            }
            out->close();
            return true;
        },
        finished);
    env_.printer.takeShown();  // a port that shows its reports too has them on the screen already
    return told && finished;
}

bool ReportFrame::print() {
    const ReportDeclaration& report = *report_;
    ReportSettings& g = env_.settings;

    end_ = false;
    report.source->clearToLowest();
    call(report.beforeRun);

    // A carriage return first: the device is opened afresh and a printer's head is at column 1.
    {
        // Opened before AppendMark is set; the body below opens the device again with "+" and so
        // adds to this output.
        print::PageLayout carriageReturn(env_.printer, {}, g.line, g.page);
        carriageReturn.open(g.device);
        carriageReturn.print("\r");
        carriageReturn.close();
    }

    report.source->start();
    // The first record has to be fetched before printBody, which decides from end_ whether there
    // is a group to open.
    readNextTaken();
    // Forgetting the last look forces a fresh date before the first page header.
    dateLooked_.reset();
    lookAtDate();

    bool finished = false;
    {
        // Declared before the page so that it is destroyed after it, also when an exception leaves
        // the block.
        AppendMark append(g.device);
        print::PageLayout page(env_.printer,
                               {report.pageLength, [&report] { return report.pageHeader.render(); },
                                [&report] { return report.pageFooter.render(); }},
                               g.line, g.page);
        page.open(g.device);
        finished = printBody(page);
        page.close();
    }
    if (!finished) env_.printer.stopRun();
    return finished;
}

bool ReportFrame::printBody(print::PageLayout& page) {
    const ReportDeclaration& r = *report_;
    // Fixed once: a report without records opens no group here, and so closes none.
    const bool grouped = r.group.has_value() && !end_;
    if (grouped && !openGroup(page)) return false;
    if (!grouped && r.group && r.group->emptyGroup && !printEmptyGroup(page)) return false;
    while (!end_) {
        call(r.beforeDetail);
        if (!printBand(page, r.detail, true)) return false;
        call(r.afterDetail);
        readNextTaken();
        lookAtDate();
        // The next record is already in the buffer when closeGroup runs, so a footer must not take
        // its values from there. With groups 5, 5, 7, reading the 7 prints the footer of 5 and
        // then the heading of 7.
        if (grouped && !end_ && r.group->value() != groupValue_) {
            if (!closeGroup(page) || !openGroup(page)) return false;
        }
    }
    if (grouped && !closeGroup(page)) return false;
    for (const Band& band : r.closing) printBand(page, band, false);
    if (const long damaged = r.source->damagedSkipped()) page.print(damagedLine(damaged));
    // The closing bands don't look at the keyboard; a stop key typed during them still makes the
    // run count as stopped.
    return lookAtKeyboard();
}

bool ReportFrame::printBand(print::PageLayout& page, const Band& band, bool thenLookAtKeyboard) {
    band.renderInto(image_);
    page.print(image_, band.lineFeeds());
    return !thenLookAtKeyboard || lookAtKeyboardSoon();
}

bool ReportFrame::openGroup(print::PageLayout& page) {
    const GroupBands& group = *report_->group;
    call(group.beforeHeading);
    bool goOn = printBand(page, group.heading, group.keyboardAfterBands);
    groupValue_ = group.value();
    return goOn;
}

bool ReportFrame::printEmptyGroup(print::PageLayout& page) {
    const GroupBands& group = *report_->group;
    group.emptyGroup();
    if (!printBand(page, group.heading, group.keyboardAfterBands)) return false;
    // beforeFooter and afterFooter are not called on this path, so emptyGroup has to prepare both
    // bands.
    page.print(group.footer.render());
    return !group.keyboardAfterBands || lookAtKeyboardSoon();
}

bool ReportFrame::closeGroup(print::PageLayout& page) {
    const GroupBands& group = *report_->group;
    call(group.beforeFooter);
    group.footer.renderInto(image_);
    page.print(image_, group.footer.lineFeeds());
    // Called once the footer is printed, so a hook can reset its totals here without losing them
    // from the footer.
    call(group.afterFooter);
    return !group.keyboardAfterBands || lookAtKeyboardSoon();
}

void ReportFrame::lookAtDate() {
    const auto now = env_.pace.now();
    // A report running past midnight takes the new date at the first look after DATE_LOOKS has
    // passed.
    if (dateLooked_ && now - *dateLooked_ < DATE_LOOKS) return;
    headerDate = dates::today();
    dateLooked_ = now;
}

void ReportFrame::readNextTaken() {
    const ReportDeclaration& r = *report_;
    for (;;) {
        if (r.source->atEnd() || !r.source->readNext()) {
            end_ = true;
            if (shownRead_ != read_) showProgress();  // the whole count
            return;
        }
        // Counts records that take refuses as well, so the progress line tells what was read, not
        // what was printed.
        if (++read_ % PROGRESS_EVERY == 0 || read_ == 1) showProgressSoon();
        if (!r.take || r.take()) return;
    }
}

bool ReportFrame::lookAtKeyboardSoon() {
    if (stopped_) return false;
    // A look is skipped only while both limits hold: with bandsPerLook at 10, the tenth band looks
    // however little time has passed.
    if (++bandsSinceLook_ < env_.pace.bandsPerLook && env_.pace.now() - lastLook_ < env_.pace.look - env_.pace.tick)
        return true;
    return lookAtKeyboard();
}

bool ReportFrame::lookAtKeyboard() {
    if (stopped_) return false;  // while the printer was waited for
    bandsSinceLook_ = 0;
    lastLook_ = env_.pace.now();
    // Other keys are read and dropped; reading ends at the first stop key.
    while (auto key = env_.console.typedKey()) {
        if (isStopKey(*key)) return false;
    }
    return true;
}

print::Wait ReportFrame::whileWaiting(std::string_view what) {
    // An ending signal is not held up by a printer; nor is a program that unwinds.
    if (screen::endSignal() != 0 || std::uncaught_exceptions() > 0) return print::Wait::End;
    bool stop = false;
    while (auto key = env_.console.typedKey()) stop = stop || isStopKey(*key);
    if (stop) {
        // The stop key has been read by now, so only this flag lets the next look at the keyboard
        // end the report.
        stopped_ = true;
        return print::Wait::Stop;
    }
    if (!what.empty()) env_.console.showProgress(what);
    return print::Wait::On;
}

}  // namespace zor::reports
