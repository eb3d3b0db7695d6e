/*
 * Keeps a one-line window for a report's messages: the first line shown opens it and later lines
 * write over it. Key polling and report viewing go straight to the same screen. open_ says whether
 * the window is up, so endProgress() closes it once, however often it is called, the destructor
 * included.
 */
#include "reports/screen_report_console.hpp"

#include <string>

#include "reports/report_viewer.hpp"

namespace zor::reports {

namespace {

// clang-format off
const screen::WindowDecl& lineWindow() {
    static const screen::WindowDecl decl{.row = ScreenReportConsole::ROW, .col = 1, .height = 1,
                                         .width = screen::COLS, .attr = ScreenReportConsole::ATTR,
                                         .help = {}, .items = {}, .fields = {}};
    return decl;
}
// clang-format on

}  // namespace

ScreenReportConsole::~ScreenReportConsole() { endProgress(); }

std::optional<int> ScreenReportConsole::typedKey() {
    // readKey() waits for a key, so it is called only after one has been seen.
    if (screen_.peekKey() == 0) return std::nullopt;
    return screen_.readKey();
}

void ScreenReportConsole::showLine(std::string_view line) {
    if (!open_) {
        screen_.open(lineWindow());
        screen_.cursorOff();
        open_ = true;
    }
    std::string text(line.substr(0, screen::COLS));
    // The padding wipes what a longer earlier line left.
    text.resize(screen::COLS, ' ');
    screen_.show(1, 1, text);
    screen_.refresh();
}

void ScreenReportConsole::showProgress(std::string_view line) { showLine(line); }

void ScreenReportConsole::endProgress() {
    if (!open_) return;
    screen_.close();
    open_ = false;
}

void ScreenReportConsole::tellProblem(std::string_view text) {
    const std::string_view tail = " - PRESS A KEY";
    // The text is cut, so the 14 characters of the tail fit.
    std::string line(text.substr(0, screen::COLS - tail.size()));
    showLine(line + std::string(tail));
    screen_.readKey();
    endProgress();
}

void ScreenReportConsole::view(const print::ReportPages& pages, ReportSettings& g, const PrintOn& printOn) {
    viewReport(screen_, pages, g, printOn);
}

}  // namespace zor::reports
