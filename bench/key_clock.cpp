/*
 * Plays the scripted keys and charges the time between one readKey and the next, or finish, to the
 * tag of the key handed over.
 */
#include "bench/key_clock.hpp"

#include <algorithm>
#include <cmath>

namespace zor::bench {

void KeyClock::push(int key, int tag, bool continuesBurst) { script_.push_back({key, tag, continuesBurst}); }

// Resetting working_ makes a second call add nothing.
void KeyClock::finish() {
    const auto now = Clock::now();
    if (working_ != UNTIMED) {
        const double t = std::chrono::duration<double>(now - handedOver_).count();
        auto& v = times_[working_];
        // A burst's first key, with no time yet under its tag, starts a new entry.
        if (burstOpen_ && !v.empty()) v.back() += t;
        else v.push_back(t);
    }
    working_ = UNTIMED;
}

int KeyClock::readKey() {
    finish();
    if (script_.empty()) return screen::keys::CTRL_ESC;
    const Step step = script_.front();
    script_.pop_front();
    working_ = step.tag;
    burstOpen_ = step.continuesBurst;
    handedOver_ = Clock::now();
    return step.key;
}

int KeyClock::peekKey() { return script_.empty() ? 0 : script_.front().key; }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank, without interpolation: for four values and p 0.5, 1.5 rounds to index 2, the
    // upper middle.
    const auto i = static_cast<std::size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
    return v[i];
}

double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

}  // namespace zor::bench
