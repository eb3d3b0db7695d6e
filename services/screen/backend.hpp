#pragma once
// What the screen service needs from a display and keyboard: the terminal (ncursesw) or
// the headless back end of the tests.
#include <string_view>

#include "services/screen/grid.hpp"

namespace zor::screen {

struct CursorState {
    bool visible = false;
    int row = 1, col = 1;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the display as it now stands.
    virtual void present(const Grid& grid, CursorState cursor) = 0;
    // The next key, waiting for it (the display has been presented).
    virtual int readKey() = 0;
    // The next waiting key without taking it; 0 when none is waiting. Never waits.
    virtual int peekKey() = 0;
    virtual void beep() = 0;
    // Hands the terminal to another program and takes it back afterwards. The program gets
    // a cleared screen with the cursor where the display had it.
    virtual void suspend() {}
    virtual void resume() {}
    // While the terminal is still handed over: shows `line` under what the other program
    // left there and waits for a key, so that its messages are read before they go.
    virtual void holdSuspended(std::string_view line) { (void)line; }
};

}  // namespace zor::screen
