#pragma once
// The headless back end: a key script in, the display out. Screen tests queue keys and
// checks, run a procedure, and read cells, rows and attributes. When the script runs out
// while a procedure waits for a key, readKey() throws KeysExhausted with a dump of the
// display, so a test never hangs.
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/screen/backend.hpp"

namespace zor::screen {

class KeysExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Headless : public Backend {
public:
    Headless& keys(std::initializer_list<int> codes);
    Headless& key(int code);
    Headless& type(std::string_view cp437);  // one key per character
    // Runs when the procedure asks for the next key at this point of the script.
    Headless& then(std::function<void()> check);
    std::size_t pending() const;      // keys still queued
    std::size_t unrunChecks() const;  // checks still queued

    // A Headless that goes with checks it never ran tells the reporter, which a test program
    // sets once: a test whose checks never ran has not checked what it says.
    using UnrunChecksReporter = void (*)(std::size_t unrun, const std::string& display);
    static void setUnrunChecksReporter(UnrunChecksReporter report);
    Headless() = default;
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;
    ~Headless() override;

    // The display as last presented (rows and columns from 1).
    const Grid& grid() const { return shown_; }
    std::string row(int row) const { return shown_.row(row); }
    std::string text(int row, int col, int length) const { return shown_.text(row, col, length); }
    std::uint8_t ch(int row, int col) const { return shown_.at(row, col).ch; }
    Attr attr(int row, int col) const { return shown_.at(row, col).attr; }
    CursorState cursor() const { return cursor_; }
    std::string dump() const;

    // Every display presented, oldest first (the start-up messages are checked this way).
    const std::vector<Grid>& history() const { return history_; }
    // Whether some presented display showed `text` at (row, col); and the rows seen there.
    bool everShown(int row, int col, std::string_view text) const;
    int beeps() const { return beeps_; }
    int suspends() const { return suspends_; }
    // The lines shown while the terminal was handed over (each took a key of the script).
    const std::vector<std::string>& heldLines() const { return held_; }
    // Where the cursor stood when the terminal was last handed over.
    CursorState cursorAtSuspend() const { return cursorAtSuspend_; }

    // Backend
    void present(const Grid& grid, CursorState cursor) override;
    int readKey() override;
    int peekKey() override;
    void beep() override { ++beeps_; }
    void suspend() override {
        ++suspends_;
        cursorAtSuspend_ = cursor_;
    }
    void holdSuspended(std::string_view line) override {
        held_.emplace_back(line);
        readKey();
    }

private:
    static constexpr std::size_t MAX_HISTORY = 4096;
    using Step = std::variant<int, std::function<void()>>;
    std::deque<Step> script_;
    Grid shown_;
    CursorState cursor_;
    std::vector<Grid> history_;
    int beeps_ = 0;
    int suspends_ = 0;
    std::vector<std::string> held_;
    CursorState cursorAtSuspend_;
};

}  // namespace zor::screen
