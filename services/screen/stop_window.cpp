// The stop window: what ends the program when something cannot go on.
#include <algorithm>

#include "services/screen/screen_impl.hpp"

namespace zor::screen {
namespace {

constexpr Attr STOP_ATTR = 0x4F;  // bright white on red
// The box is 4 columns wider, which leaves a border and one blank column on each side of the text.
constexpr int STOP_TEXT_WIDTH = 64;

std::vector<std::string> wrap(const std::string& text, int width) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(width), text.size() - start);
        if (start + len < text.size()) {
            // The search includes the character just past the line, so a word that fits exactly
            // stays whole: "AB CD" at width 2 gives "AB" and "CD". A word longer than the width is
            // cut at the width.
            const auto space = text.rfind(' ', start + len);
            if (space != std::string::npos && space > start) len = space - start;
        }
        out.push_back(text.substr(start, len));
        start += len;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    // The caller gets at least one line, even for an empty text.
    if (out.empty()) out.emplace_back();
    return out;
}

}  // namespace

void Screen::stop(std::string_view message, OnEnter onEnter) {
    Impl& m = *impl_;
    std::string flat(message);
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    const auto lines = wrap("Program Stop  '" + flat + "'", STOP_TEXT_WIDTH);
    const std::string keysLine = onEnter == OnEnter::Reconnect ? "Press Esc to quit program, Enter to reconnect"
                                                               : "Press Esc to quit program, Enter to continue";
    // Lines beyond this are dropped. The window is then at most ROWS - 1 high, which open()
    // accepts.
    const int rows = std::min(static_cast<int>(lines.size()), ROWS - 6);

    // The 5 extra rows are two borders, the keys line and a blank row on either side of it.
    const int height = rows + 5, width = STOP_TEXT_WIDTH + 4;
    WindowDecl decl{
        .row = (ROWS - height) / 2 + 1,
        .col = (COLS - width) / 2 + 1,
        .height = height,
        .width = width,
        .attr = STOP_ATTR,
        .items = {box(1, 1, height, width, Line::Double)},
    };
    for (int i = 0; i < rows; ++i) decl.items.push_back(text(2 + i, 3, lines[static_cast<std::size_t>(i)]));
    decl.items.push_back(text(height - 2, 3, centre(keysLine, STOP_TEXT_WIDTH)));

    Window win(*this, decl);
    const CursorState saved = m.cursor;
    m.cursor.visible = false;
    for (;;) {
        refresh();
        const int key = backend_.readKey();
        // The throw passes through win, whose destructor closes the window and brings back what
        // lay under it.
        if (key == keys::ESC) throw ProgramExit{1};
        if (key == keys::ENTER) break;
        beep();
    }
    m.cursor = saved;
}

}  // namespace zor::screen
