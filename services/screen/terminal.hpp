#pragma once
// The terminal back end on ncursesw: CP437 drawn as Unicode, the PC attributes as colours,
// function and cursor keys decoded to the key codes of keys.hpp. The terminal is restored
// when the Terminal is destroyed, at exit, and on SIGQUIT. SIGINT, SIGTERM and SIGHUP end
// the program from the key wait by ProgramExit (end_signal.hpp), so that it unwinds first.
#include <deque>

#include "services/screen/backend.hpp"

namespace zor::screen {

class Terminal : public Backend {
public:
    Terminal();
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void present(const Grid& grid, CursorState cursor) override;
    int readKey() override;
    int peekKey() override;
    void beep() override;
    void suspend() override;
    void resume() override;
    void holdSuspended(std::string_view line) override;

private:
    int decode(int wideKey, bool isKeyCode);
    int fetch(bool wait);  // one decoded key from the terminal; 0 when none (no wait)
    void redraw();
    void redrawAll();  // after the terminal lost what it showed (resized, given back)
    bool tooSmall() const;
    void showTooSmall();

    std::deque<int> pending_;
    Grid last_;
    // What the curses screen holds of last_, so that a redraw sets only the cells that
    // changed; not known after the screen was cleared.
    Grid drawn_;
    bool drawnKnown_ = false;
    CursorState cursor_;
    bool colour_ = false;
    bool sixteen_ = false;
    bool suspended_ = false;
};

}  // namespace zor::screen
