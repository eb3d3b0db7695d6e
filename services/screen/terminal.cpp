/*
 * Shows the grid on an ncurses terminal and turns typed input into the program's key numbers.
 * present() keeps a copy of the grid, and redraw() writes only the cells that differ from those
 * drawn last, unless what is on the terminal is unknown. Keys come through fetch(), which also
 * watches for ending signals and resizes, and are translated by decode(). suspend() and resume()
 * enclose the run of an outside program; in between, present() only stores the grid and
 * holdSuspended() talks to the terminal without curses. A flag shared by the whole process tells
 * the exit, terminate and signal handlers whether curses still holds the terminal.
 */
#include "services/screen/terminal.hpp"

// Before ncurses, whose macros (scroll, erase) would rename the screen's own members.
#include "services/screen/screen.hpp"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <ncurses.h>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "services/screen/cp437.hpp"
#include "services/screen/end_signal.hpp"
#include "services/screen/keys.hpp"

namespace zor::screen {
namespace {

// Signal handlers read and write this flag, hence its type.
volatile std::sig_atomic_t g_cursesActive = 0;

void restoreTerminal() {
    if (g_cursesActive) {
        // Cleared before endwin(), so that the destructor and the exit handler, which both come
        // here, end curses only once.
        g_cursesActive = 0;
        endwin();
    }
}

std::terminate_handler g_previousTerminate = nullptr;

// The terminal is restored first so that what the earlier handler prints lands on a normal screen.
// The abort covers a missing handler or one that returns.
void onTerminate() {
    restoreTerminal();
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

// SIGQUIT asks for a core dump: the terminal is restored and the program dies at once.
extern "C" void onFatalSignal(int sig) {
    restoreTerminal();
    // With the default action back, the raised signal ends the process as that signal would have
    // done.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Escape sequences that terminfo often leaves out, with the keys they stand for.
struct ExtraKey {
    const char* sequence;
    int key;
};
constexpr ExtraKey EXTRA_KEYS[] = {
    {"\x1b[5;5~", keys::CTRL_PGUP},  {"\x1b[6;5~", keys::CTRL_PGDN}, {"\x1b[27;5;27~", keys::CTRL_ESC},
    {"\x1b[1;5H", keys::CTRL_HOME},  {"\x1b[1;5F", keys::CTRL_END},  {"\x1b[1;5D", keys::CTRL_LEFT},
    {"\x1b[1;5C", keys::CTRL_RIGHT}, {"\x1b[1~", keys::HOME},        {"\x1b[4~", keys::END},
    {"\x1b[H", keys::HOME},          {"\x1b[F", keys::END},          {"\x1bOH", keys::HOME},
    {"\x1bOF", keys::END},
};
// Lies above the curses key codes, so the codes given to the table cannot clash with them. Entry i
// gets EXTRA_BASE + i, and decode() subtracts the base to find it again.
constexpr int EXTRA_BASE = KEY_MAX + 100;

// The longest a key wait blocks before it looks for an ending signal again: a signal that
// comes just before the read starts does not interrupt it.
constexpr int SIGNAL_POLL_MS = 200;

// PC colour numbers (blue = 1, red = 4) to curses colour numbers (red = 1, blue = 4).
constexpr short PC_TO_CURSES[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

Terminal::Terminal() {
    // Has to come before initscr(), because ncurses takes the character encoding from the locale.
    std::setlocale(LC_ALL, "");
    if (!initscr()) throw std::runtime_error("cannot start the terminal screen");
    g_cursesActive = 1;
    std::atexit(restoreTerminal);
    g_previousTerminate = std::set_terminate(onTerminate);
    catchEndSignals(restoreTerminal);
    std::signal(SIGQUIT, onFatalSignal);
    // In raw mode Ctrl-C and Ctrl-Z arrive as typed characters and raise no signal.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // Milliseconds that a lone Esc is held back to see whether it starts a key sequence; a long
    // wait would make Esc feel slow.
    set_escdelay(40);
    curs_set(0);
    // Only sequences that curses does not know yet are added, so the terminal's own description
    // wins.
    for (std::size_t i = 0; i < std::size(EXTRA_KEYS); ++i)
        if (key_defined(EXTRA_KEYS[i].sequence) <= 0)
            define_key(EXTRA_KEYS[i].sequence, EXTRA_BASE + static_cast<int>(i));

    if (has_colors()) {
        start_color();
        colour_ = true;
        // 8 backgrounds by 16 foregrounds make 128 pairs; numbering starts at 1, so 129 are
        // needed.
        sixteen_ = COLORS >= 16 && COLOR_PAIRS >= 129;
        const int fgs = sixteen_ ? 16 : 8;
        // Makes pair 0 white on black, which is why the loop below skips that combination.
        if (!sixteen_) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < fgs; ++fg) {
                // With 16 colours, attribute 0x1F (foreground 15, background 1) gets pair 1 * 16 +
                // 15 + 1 = 32.
                const int pair = bg * fgs + fg + 1;
                if (!sixteen_ && fg == 7 && bg == 0) continue;  // pair 0
                // A terminal with 64 pairs numbers them 0 to 63, so white on white cannot have 64.
                // It takes 8, the number left free by white on black.
                const int usedPair = !sixteen_ && pair == 64 ? 8 : pair;
                if (usedPair >= COLOR_PAIRS) continue;
                const short cfg = static_cast<short>(PC_TO_CURSES[fg % 8] + (fg >= 8 ? 8 : 0));
                init_pair(static_cast<short>(usedPair), cfg, PC_TO_CURSES[bg]);
            }
    }
    last_.fill(' ', 0x07);
}

Terminal::~Terminal() { restoreTerminal(); }

namespace {
// The terminal's size now. (Inside this namespace COLS names the display's 80 columns.)
struct TerminalSize {
    int rows = 0, cols = 0;
};
TerminalSize terminalSize() {
    TerminalSize size;
    getmaxyx(stdscr, size.rows, size.cols);
    return size;
}
}  // namespace

bool Terminal::tooSmall() const {
    const TerminalSize size = terminalSize();
    return size.rows < ROWS || size.cols < COLS;
}

void Terminal::showTooSmall() {
    const TerminalSize size = terminalSize();
    erase();
    // The notice has overwritten the screen, so the next redraw may not skip any cell.
    drawnKnown_ = false;
    const std::string lines[] = {
        "This screen needs at least " + std::to_string(COLS) + " columns and " + std::to_string(ROWS) + " rows;",
        "the terminal has " + std::to_string(size.cols) + " columns and " + std::to_string(size.rows) + " rows.",
        "Please make the window larger.",
        "F12 ends the program.",
    };
    for (int i = 0; i < static_cast<int>(std::size(lines)) && i < size.rows; ++i)
        mvaddnstr(i, 0, lines[i].c_str(), size.cols);
    curs_set(0);
    refresh();
}

void Terminal::present(const Grid& grid, CursorState cursor) {
    // The grid is stored even while suspended, so that resume() draws the latest one.
    last_ = grid;
    cursor_ = cursor;
    if (suspended_) return;
    redraw();
}

void Terminal::redrawAll() {
    // Curses' own record of the screen cannot be relied on after a resize or another program's
    // output; this makes the next refresh repaint all of it.
    clearok(stdscr, TRUE);
    drawnKnown_ = false;
    redraw();
}

void Terminal::redraw() {
    if (tooSmall()) {
        showTooSmall();
        return;
    }
    for (int r = 1; r <= ROWS; ++r) {
        // Most redraws change a row or two: the rows as drawn are passed over whole.
        if (drawnKnown_ && drawn_.sameRow(last_, r)) continue;
        for (int c = 1; c <= screen::COLS; ++c) {
            const Cell& cell = last_.at(r, c);
            if (drawnKnown_ && drawn_.at(r, c) == cell) continue;
            // Low four bits foreground, next three background, top bit blinking: 0x4F gives 15 on
            // 4.
            const int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
            attr_t attrs = 0;
            int pair = 0;
            if (colour_) {
                const int fgs = sixteen_ ? 16 : 8;
                const int shownFg = sixteen_ ? fg : fg & 0x07;
                // The same numbering as in the constructor, exceptions included; the two have to
                // change together.
                pair = bg * fgs + shownFg + 1;
                if (!sixteen_ && shownFg == 7 && bg == 0) pair = 0;
                else if (!sixteen_ && pair == 64) pair = 8;
                // Eight-colour terminals show the bright foregrounds 8 to 15 as bold versions of 0
                // to 7.
                if (!sixteen_ && fg >= 8) attrs |= A_BOLD;
            } else {
                // Without colours, every background but black becomes reverse video.
                if (bg != 0) attrs |= A_REVERSE;
                if (fg >= 8) attrs |= A_BOLD;
            }
            if (cell.attr & 0x80) attrs |= A_BLINK;
            wchar_t wc[2] = {static_cast<wchar_t>(cp437::shownAs(cell.ch)), 0};
            cchar_t cc;
            setcchar(&cc, wc, attrs, static_cast<short>(pair), nullptr);
            mvadd_wch(r - 1, c - 1, &cc);
        }
    }
    drawn_ = last_;
    drawnKnown_ = true;
    // The cursor is placed last because writing cells moves it.
    if (cursor_.visible) {
        curs_set(1);
        move(cursor_.row - 1, cursor_.col - 1);
    } else {
        curs_set(0);
    }
    refresh();
}

// Characters and curses key codes overlap in number, so the flag decides which table applies. A
// key code with no match gives 0, which fetch() drops.
int Terminal::decode(int k, bool isKeyCode) {
    if (!isKeyCode) {
        switch (k) {
        case 27: return keys::ESC;
        case '\r':
        case '\n': return keys::ENTER;
        case 127:
        case 8: return keys::BACKSPACE;
        case '\t': return keys::TAB;
        default: break;
        }
        return keys::ofTypedCharacter(static_cast<char32_t>(k));
    }
    switch (k) {
    case KEY_UP: return keys::UP;
    case KEY_DOWN: return keys::DOWN;
    case KEY_LEFT: return keys::LEFT;
    case KEY_RIGHT: return keys::RIGHT;
    case KEY_HOME: return keys::HOME;
    case KEY_END: return keys::END;
    case KEY_PPAGE: return keys::PGUP;
    case KEY_NPAGE: return keys::PGDN;
    case KEY_IC: return keys::INS;
    case KEY_DC: return keys::DEL;
    case KEY_BACKSPACE: return keys::BACKSPACE;
    case KEY_ENTER: return keys::ENTER;
    case KEY_BTAB: return keys::SHIFT_TAB;
    default: break;
    }
    // Relies on the program's F1 to F11 being consecutive numbers: KEY_F(3) gives F1 + 2.
    if (k >= KEY_F(1) && k <= KEY_F(11)) return keys::F1 + (k - KEY_F(1));
    if (k == KEY_F(12)) return keys::CTRL_ESC;
    if (k >= EXTRA_BASE && k < EXTRA_BASE + static_cast<int>(std::size(EXTRA_KEYS)))
        return EXTRA_KEYS[k - EXTRA_BASE].key;
    // Curses hands out the codes of these extended keys at run time, so they can be known only by
    // name.
    if (const char* name = keyname(k)) {
        const std::string n = name;
        if (n == "kPRV5") return keys::CTRL_PGUP;
        if (n == "kNXT5") return keys::CTRL_PGDN;
        if (n == "kHOM5") return keys::CTRL_HOME;
        if (n == "kEND5") return keys::CTRL_END;
        if (n == "kLFT5") return keys::CTRL_LEFT;
        if (n == "kRIT5") return keys::CTRL_RIGHT;
    }
    return 0;
}

int Terminal::fetch(bool wait) {
    for (;;) {
        // Looked at on every pass, so even an idle wait notices an ending signal within about
        // SIGNAL_POLL_MS.
        endIfSignalled();
        timeout(wait ? SIGNAL_POLL_MS : 0);
        wint_t wch = 0;
        const int rc = get_wch(&wch);
        timeout(-1);
        if (rc == ERR) {  // no key in time, or the read was interrupted by a signal
            if (!wait) return 0;
            continue;
        }
        if (rc == KEY_CODE_YES && wch == KEY_RESIZE) {
            // Done here because the caller may be waiting for a key and would not present the grid
            // again by itself.
            redrawAll();
            continue;
        }
        const int key = decode(static_cast<int>(wch), rc == KEY_CODE_YES);
        if (tooSmall()) {
            // Nothing can be seen, so keys would act blind; but the program can be left.
            if (key == keys::CTRL_ESC) throw ProgramExit{0};
            continue;
        }
        // A key without meaning is swallowed: a waiting read goes on, while a peek reports no key.
        if (key != 0) return key;
        if (!wait) return 0;
    }
}

int Terminal::readKey() {
    if (!pending_.empty()) {
        const int k = pending_.front();
        pending_.pop_front();
        return k;
    }
    return fetch(true);
}

int Terminal::peekKey() {
    if (pending_.empty()) {
        // The key found is queued, so the next readKey() returns it and it is not lost.
        if (const int k = fetch(false)) pending_.push_back(k);
    }
    return pending_.empty() ? 0 : pending_.front();
}

// The leading colons pick the curses function; without them this method would call itself.
void Terminal::beep() { ::beep(); }

namespace {

// A terminfo capability written out directly, with the curses screen put away.
void putCapability(const char* name, int row = -1, int col = -1) {
    const char* cap = tigetstr(name);
    // tigetstr() gives null for an absent capability and -1 for a name that is no string
    // capability; both are passed over.
    if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return;
    putp(row < 0 ? cap : tiparm(cap, row, col));
}

}  // namespace

void Terminal::suspend() {
    if (suspended_) return;
    // Saves the curses terminal modes before endwin() leaves them, for reset_prog_mode() in
    // resume().
    def_prog_mode();
    endwin();
    suspended_ = true;
    // The other program starts on a clear screen, not under what the shell showed before.
    putCapability("clear");
    // The capability counts from 0, the grid from 1. With the cursor hidden, output starts at the
    // left of the bottom row.
    putCapability("cup", cursor_.visible ? cursor_.row - 1 : ROWS - 1, cursor_.visible ? cursor_.col - 1 : 0);
    std::fflush(stdout);
}

void Terminal::holdSuspended(std::string_view line) {
    std::fputs("\r\n", stdout);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    termios saved{};
    // Fails when the input is no terminal; the modes are then neither changed nor put back.
    const bool modes = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (modes) {
        termios keys = saved;
        // Without line mode a single key ends the wait, with no Enter needed, and it is not
        // echoed.
        keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &keys);
    }
    for (;;) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&p, 1, SIGNAL_POLL_MS);
        if (endSignal() != 0) break;  // the key wait after this ends the program
        if (ready > 0) {
            char bytes[64];  // a function key is several
            // Takes the waiting bytes in one read, so the tail of a function key's sequence is not
            // left to be read as further keys. End of input ends the wait as well.
            if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) break;
            break;
        }
        // An interrupted poll goes round again to look at the signal; any other failure ends the
        // wait instead of looping forever.
        if (ready < 0 && errno != EINTR) break;
    }
    if (modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void Terminal::resume() {
    if (!suspended_) return;
    reset_prog_mode();
    suspended_ = false;
    // The other program has written over the display, so all of it is drawn again from the stored
    // grid.
    redrawAll();
}

}  // namespace zor::screen
