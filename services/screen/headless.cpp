/*
 * Plays back a script of keys and checks in place of a keyboard and records what is presented. The
 * builder methods append steps to the script, and readKey takes them from the front, running the
 * checks it passes on the way to the next key. present keeps the latest grid and cursor for the
 * checks to read, and a history of the displays.
 */
#include "services/screen/headless.hpp"

#include <exception>

#include "services/screen/cp437.hpp"

namespace zor::screen {

Headless& Headless::keys(std::initializer_list<int> codes) {
    for (int c : codes) script_.emplace_back(c);
    return *this;
}

Headless& Headless::key(int code) {
    script_.emplace_back(code);
    return *this;
}

Headless& Headless::type(std::string_view cp437) {
    // Through unsigned char, so that CP437 codes above 127 don't turn negative where char is
    // signed.
    for (char c : cp437) script_.emplace_back(static_cast<int>(static_cast<unsigned char>(c)));
    return *this;
}

Headless& Headless::then(std::function<void()> check) {
    script_.emplace_back(std::move(check));
    return *this;
}

std::size_t Headless::pending() const {
    std::size_t n = 0;
    for (const auto& s : script_)
        if (std::holds_alternative<int>(s)) ++n;
    return n;
}

std::size_t Headless::unrunChecks() const {
    std::size_t n = 0;
    for (const auto& s : script_)
        if (!std::holds_alternative<int>(s)) ++n;
    return n;
}

namespace {
Headless::UnrunChecksReporter unrunChecksReporter = nullptr;
}

// The reporter is shared by all Headless objects; null turns the reporting off.
void Headless::setUnrunChecksReporter(UnrunChecksReporter report) { unrunChecksReporter = report; }

Headless::~Headless() {
    // While an exception unwinds, the test already fails for that reason.
    if (unrunChecksReporter && std::uncaught_exceptions() == 0)
        if (const std::size_t unrun = unrunChecks()) unrunChecksReporter(unrun, dump());
}

std::string Headless::dump() const {
    std::string out = shown_.dump();
    out += "cursor: ";
    out += cursor_.visible ? "at " + std::to_string(cursor_.row) + "," + std::to_string(cursor_.col) : "off";
    out += "\n";
    return out;
}

bool Headless::everShown(int row, int col, std::string_view text) const {
    for (const Grid& g : history_)
        if (g.text(row, col, static_cast<int>(text.size())) == text) return true;
    return false;
}

void Headless::present(const Grid& grid, CursorState cursor) {
    shown_ = grid;
    cursor_ = cursor;
    // Only a changed grid is added, so a present that merely moves the cursor leaves no entry. At
    // the limit of 4096 the entry at index 2048 goes, which keeps the first 2048 for good.
    if (history_.empty() || !(history_.back() == grid)) {
        // A long script keeps the latest displays; the first ones (start-up) are kept too.
        if (history_.size() >= MAX_HISTORY) history_.erase(history_.begin() + MAX_HISTORY / 2);
        history_.push_back(grid);
    }
}

int Headless::readKey() {
    for (;;) {
        if (script_.empty())
            throw KeysExhausted("the key script ran out while a key was awaited; the display:\n" + dump());
        // The step leaves the queue before it runs, so a check that itself reads keys or queues
        // steps doesn't meet itself again.
        Step step = std::move(script_.front());
        script_.pop_front();
        // After a check the loop goes on, so checks at the very end of the script still run before
        // KeysExhausted is thrown.
        if (auto* key = std::get_if<int>(&step)) return *key;
        std::get<std::function<void()>>(step)();
    }
}

// Looks at the first step only and never runs or removes it.
int Headless::peekKey() {
    for (const auto& s : script_)
        if (const int* key = std::get_if<int>(&s)) return *key;
        else return 0;  // a check still to run stands between: nothing is typed ahead
    return 0;
}

}  // namespace zor::screen
