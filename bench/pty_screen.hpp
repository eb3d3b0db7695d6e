#pragma once
// What a program on a pseudo-terminal shows: its output is read by a terminal emulator of the
// same size, so that a run waits for a screen as the user sees it, not for bytes in the stream.
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zor::bench {

class PtyScreen {
public:
    PtyScreen(int rows, int cols);
    ~PtyScreen();
    PtyScreen(const PtyScreen&) = delete;
    PtyScreen& operator=(const PtyScreen&) = delete;

    // Takes what the program wrote; a request it makes of the terminal is answered through
    // answers().
    void feed(std::string_view bytes);
    std::string takeAnswers();
    bool shows(std::string_view text) const;
    // The screen as text, a line per row, blanks at the end of a row and blank rows at the end
    // left out.
    std::string text() const;
    // Told by the emulator as it changes rows [fromRow, toRow).
    void markChanged(int fromRow, int toRow);

private:
    static void answer(const char* bytes, std::size_t len, void* self);
    // Rows are read again from the emulator only after they changed: a run looks at the
    // screen after every escape sequence.
    const std::vector<std::string>& lines() const;

    int rows_, cols_;
    VTerm* vt_;
    VTermScreen* screen_;
    std::string answers_;
    mutable std::vector<std::string> lines_;
    mutable std::vector<bool> changed_;
};

}  // namespace zor::bench
