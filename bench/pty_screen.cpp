/*
 * Keeps a libvterm emulator as the program's screen and reads it back as text. During feed the
 * emulator calls back to queue its replies in answers_ and to mark damaged rows in changed_. lines
 * refreshes just the marked rows, and shows and text work on that cache. Replies stay queued until
 * takeAnswers hands them over and empties the queue.
 */
#include "bench/pty_screen.hpp"

#include <vterm.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zor::bench {

namespace {

int damaged(VTermRect rect, void* self) {
    static_cast<PtyScreen*>(self)->markChanged(rect.start_row, rect.end_row);
    return 1;
}

// With no moverect handler libvterm reports a scroll as damage to the rows moved into, so those
// are marked as well.
const VTermScreenCallbacks CALLBACKS{.damage = damaged,
                                     .moverect = nullptr,
                                     .movecursor = nullptr,
                                     .settermprop = nullptr,
                                     .bell = nullptr,
                                     .resize = nullptr,
                                     .sb_pushline = nullptr,
                                     .sb_popline = nullptr};

}  // namespace

PtyScreen::PtyScreen(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      vt_(vterm_new(rows, cols)),
      lines_(static_cast<std::size_t>(rows)),
      changed_(static_cast<std::size_t>(rows), true) {
    if (!vt_) throw std::runtime_error("no terminal emulator for the pseudo-terminal");
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &PtyScreen::answer, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &CALLBACKS, this);
    vterm_screen_enable_altscreen(screen_, 1);
    // libvterm needs a reset before the screen is used; the callbacks are already in place by
    // then.
    vterm_screen_reset(screen_, 1);
}

PtyScreen::~PtyScreen() { vterm_free(vt_); }

void PtyScreen::markChanged(int fromRow, int toRow) {
    // Clamped, so that a range reaching past the screen cannot index outside changed_.
    for (int r = std::max(fromRow, 0); r < std::min(toRow, rows_); ++r) changed_[static_cast<std::size_t>(r)] = true;
}

void PtyScreen::answer(const char* bytes, std::size_t len, void* self) {
    static_cast<PtyScreen*>(self)->answers_.append(bytes, len);
}

void PtyScreen::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

std::string PtyScreen::takeAnswers() { return std::exchange(answers_, {}); }

const std::vector<std::string>& PtyScreen::lines() const {
    // Four bytes is the longest UTF-8 form of a code point: 80 columns get 320.
    std::string row(static_cast<std::size_t>(cols_) * 4, '\0');
    for (int r = 0; r < rows_; ++r) {
        const auto at = static_cast<std::size_t>(r);
        if (!changed_[at]) continue;
        const VTermRect rect{.start_row = r, .end_row = r + 1, .start_col = 0, .end_col = cols_};
        lines_[at].assign(row.data(), vterm_screen_get_text(screen_, row.data(), row.size(), rect));
        while (!lines_[at].empty() && lines_[at].back() == ' ') lines_[at].pop_back();
        changed_[at] = false;
    }
    return lines_;
}

bool PtyScreen::shows(std::string_view text) const {
    // Rows are searched one by one, so text that wraps onto the next row is not found.
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string PtyScreen::text() const {
    std::string all;
    std::size_t kept = 0;  // up to the last row that is not blank
    for (const std::string& line : lines()) {
        all += line;
        // Rows "A", "", "B", "" give kept = 4, which leaves "A\n\nB"; a blank screen gives an
        // empty string.
        if (!line.empty()) kept = all.size();
        all += '\n';
    }
    all.resize(kept);
    return all;
}

}  // namespace zor::bench
