/*
 * Shows the pages of a finished report on the whole screen and moves, searches and reprints at the
 * user's keys. Viewer::run draws, waits for one key and changes the state that the next draw
 * shows: the top line, the line found and a message. Lines are counted from 0 through the whole
 * report, and line() turns such a number into a page and a place on it, reading pages as they are
 * needed. Searching is left to ReportPages and printing to the callback given by the caller.
 */
#include "reports/report_viewer.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "reports/printer_choice.hpp"

namespace zor::reports {
namespace {

using namespace zor::screen;

constexpr int BODY_ROWS = ROWS - 1;
constexpr int STATUS_ROW = ROWS;
constexpr Attr BODY = 0x07;
constexpr Attr STATUS = 0x1F;
constexpr Attr FOUND = 0x70;
constexpr int FIND_WIDTH = 40;
constexpr long PAGE_LINES = print::ReportPages::LINES_PER_PAGE;
constexpr std::string_view KEYS = "PgUp PgDn /=Find F3=Next F10=Print Esc=Close";

// clang-format off
const WindowDecl& viewerWindow() {
    static const WindowDecl decl{.row = 1, .col = 1, .height = ROWS, .width = COLS, .attr = BODY,
                                 .help = "viewhlp", .items = {bar(STATUS_ROW, 1, COLS, STATUS)}, .fields = {}};
    return decl;
}
// clang-format on

WindowDecl findWindow(std::string& text) {
    return WindowDecl{
        .row = STATUS_ROW,
        .col = 1,
        .height = 1,
        .width = COLS,
        .attr = STATUS,
        .help = "viewhlp",
        .items = {screen::text(1, 2, "FIND:"), screen::text(1, 50, "ENTER=Find  ESC=Cancel")},
        .fields = {entry(1, 8, pic::text(FIND_WIDTH), bind(text, FIND_WIDTH))},
    };
}

// A search text of blanks alone becomes empty, which the callers take as no text at all.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class Viewer {
public:
    // Pages, settings and callback are held by reference and must outlive the viewer.
    Viewer(Screen& scr, const print::ReportPages& pages, ReportSettings& g, const ReportConsole::PrintOn& printOn)
        : scr_(scr), pages_(pages), g_(g), printOn_(printOn) {}

    void run() {
        Window win(scr_, viewerWindow());
        scr_.cursorOff();
        for (;;) {
            draw();
            const int key = scr_.readKey();
            message_.clear();
            switch (key) {
            case keys::ESC:
            case keys::CTRL_ESC: return;
            case keys::PGDN: moveTo(top_ + BODY_ROWS); break;
            case keys::PGUP: moveTo(top_ - BODY_ROWS); break;
            case keys::DOWN: moveTo(top_ + 1); break;
            case keys::UP: moveTo(top_ - 1); break;
            case keys::HOME:
            case keys::CTRL_HOME:
            case keys::CTRL_PGUP: moveTo(0); break;
            case keys::END:
            case keys::CTRL_END:
            case keys::CTRL_PGDN: moveTo(lastPageTop()); break;
            case '/': askAndFind(); break;
            case keys::F3:
                // The search goes on one line past the last hit, or it would stop on the same line
                // again. With nothing found yet it starts at the top line shown.
                if (trimmed(search_).empty()) askAndFind();
                else find(found_ ? *found_ + 1 : top_);
                break;
            case keys::F10: printElsewhere(); break;
            case keys::F1: scr_.showHelp("viewhlp"); break;
            default: break;
            }
        }
    }

private:
    long lastPageTop() const { return (pages_.pages() - 1) * PAGE_LINES; }
    // The lowest top line: the last screenful, or the last page's first line if that is lower.
    long lowestTop() const { return std::max({0L, pages_.lines() - BODY_ROWS, lastPageTop()}); }
    // Every move goes through this clamp, so the key cases may ask for lines before the start or
    // past the end.
    void moveTo(long line) { top_ = std::clamp(line, 0L, lowestTop()); }

    // Two neighbouring pages have an even and an odd number and so take different slots: a
    // screenful across a page break does not read the same pages anew for every row. The reference
    // returned holds only until its slot is filled with another page.
    const std::string& line(long n) {
        const long page = n / PAGE_LINES;
        Cached* slot = nullptr;
        for (Cached& c : cache_)
            if (c.page == page) slot = &c;
        if (!slot) {
            slot = &cache_[static_cast<std::size_t>(page % 2)];
            slot->page = page;
            slot->lines = pages_.pageLines(page);
        }
        static const std::string none;
        const auto at = static_cast<std::size_t>(n % PAGE_LINES);
        // A page may give fewer lines than PAGE_LINES; the rest of it shows as empty lines.
        return at < slot->lines.size() ? slot->lines[at] : none;
    }

    void draw() {
        for (int row = 1; row <= BODY_ROWS; ++row) {
            const long n = top_ + row - 1;
            scr_.setColours(found_ && *found_ == n ? FOUND : BODY);
            // Rows past the end are written as blanks, or the text of the screen before would stay
            // on them.
            scr_.show(row, 1, n < pages_.lines() ? shownLine(line(n)) : std::string(COLS, ' '));
        }
        scr_.setColours(STATUS);
        scr_.show(STATUS_ROW, 1, statusLine());
        scr_.resetColours();
        scr_.refresh();
    }

    std::string statusLine() const {
        std::string status =
            " " + (message_.empty() ? pages_.run().report + "  PAGE " + std::to_string(top_ / PAGE_LINES + 1) + " OF " +
                                          std::to_string(pages_.pages())
                                    : message_);
        // The 44 characters of KEYS start after 35 others and leave the last of the 80 columns
        // blank. A status of 35 characters or more, such as a long search message, takes the place
        // of the keys and is cut at 80.
        const std::size_t keysAt = COLS - KEYS.size() - 1;
        if (status.size() < keysAt) {
            status.resize(keysAt, ' ');
            status += KEYS;
        }
        status.resize(COLS, ' ');
        return status;
    }

    void askAndFind() {
        // The entry works on a copy, so leaving with Esc or with a blank field keeps the earlier
        // search text for F3.
        std::string text = search_;
        {
            Window win(scr_, findWindow(text));
            scr_.clearAlerts();
            scr_.alert(keys::CTRL_ESC);
            scr_.accept();
            const int key = scr_.lastKey();
            if (key == keys::ESC || key == keys::CTRL_ESC || trimmed(text).empty()) return;
        }
        scr_.cursorOff();
        search_ = trimmed(text);
        find(top_);
    }

    // From line `from` to the end, then from the first page up to where it began.
    void find(long from) {
        const long lines = pages_.lines();
        from = std::clamp(from, 0L, lines);
        std::optional<long> hit = pages_.find(search_, from, lines);
        const bool wrapped = !hit && from > 0;
        if (wrapped) hit = pages_.find(search_, 0, from);
        if (!hit) {
            message_ = "\"" + search_ + "\" NOT FOUND";
            scr_.beep();
            return;
        }
        found_ = *hit;
        // The screen moves only when the hit is not on it; otherwise just the highlight changes.
        if (*hit < top_ || *hit >= top_ + BODY_ROWS) moveTo(*hit);
        if (wrapped) message_ = "\"" + search_ + "\" FOUND FROM THE FIRST PAGE ON";
    }

    void printElsewhere() {
        ReportSettings choice = g_;
        // Cleared so that a device still empty after PRN_CHOICE means none was chosen, whatever
        // the report settings hold.
        choice.device.clear();
        PRN_CHOICE(scr_, choice);
        scr_.cursorOff();
        if (choice.device.empty()) return;
        if (printOn_(choice.device)) message_ = "PRINTED ON " + choice.device + ":";
    }

    struct Cached {
        // No page has this number, so an unused slot never matches.
        long page = -1;
        std::vector<std::string> lines;
    };

    Screen& scr_;
    const print::ReportPages& pages_;
    ReportSettings& g_;
    const ReportConsole::PrintOn& printOn_;
    long top_ = 0;
    std::optional<long> found_;
    std::string search_;
    std::string message_;  // on row 25 until the next key
    std::array<Cached, 2> cache_;
};

}  // namespace

// Overprinting is worked out cell by cell: "ABC", a carriage return, then " X" shows as "AXC",
// since the blank leaves the A and the X replaces the B.
std::string shownLine(std::string_view printed) {
    std::string cells(COLS, ' ');
    std::size_t col = 0;
    for (char c : printed) {
        // As a signed char, the line-drawing and accented characters above 127 would be negative
        // and be dropped as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') col = 0;
        else if (byte < ' ') continue;
        else {
            if (col < cells.size() && (c != ' ' || cells[col] == ' ')) cells[col] = c;
            ++col;
        }
    }
    return cells;
}

void viewReport(Screen& scr, const print::ReportPages& pages, ReportSettings& g,
                const ReportConsole::PrintOn& printOn) {
    Viewer(scr, pages, g, printOn).run();
}

}  // namespace zor::reports
