#pragma once
// A display and keyboard for timing key presses: it plays a key script, keeps the display
// as a terminal back end would, and measures how long the program works on each key, from
// handing the key over until it asks for the next one (or the caller calls finish()).
// Keys pushed with a tag are timed under it; a key that continues a burst adds to the time
// of the key before it, so a typed-ahead word counts as one press.
#include <chrono>
#include <deque>
#include <map>
#include <vector>

#include "services/screen/backend.hpp"
#include "services/screen/keys.hpp"

namespace zor::bench {

class KeyClock : public screen::Backend {
public:
    static constexpr int UNTIMED = -1;

    void push(int key, int tag = UNTIMED, bool continuesBurst = false);
    std::size_t pending() const { return script_.size(); }
    void finish();  // the work on the last key handed over is done
    // Seconds per timed press of a tag, in the order pressed.
    const std::vector<double>& times(int tag) { return times_[tag]; }
    void forget() { times_.clear(); }

    void present(const screen::Grid& grid, screen::CursorState) override { shown_ = grid; }
    int readKey() override;  // Ctrl-Esc once the script is played: every screen leaves on it
    int peekKey() override;
    void beep() override {}

private:
    using Clock = std::chrono::steady_clock;
    struct Step {
        int key, tag;
        bool continuesBurst;
    };
    std::deque<Step> script_;
    std::map<int, std::vector<double>> times_;
    screen::Grid shown_;
    int working_ = UNTIMED;  // the tag of the key being worked on
    bool burstOpen_ = false;
    Clock::time_point handedOver_;
};

double median(std::vector<double> v);
double percentile(std::vector<double> v, double p);

}  // namespace zor::bench
