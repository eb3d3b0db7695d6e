// F1: the help topic in a window over the screen; Esc closes it.
#include <algorithm>

#include "services/screen/screen_impl.hpp"

namespace zor::screen {
namespace {

constexpr Attr HELP_ATTR = 0x70;
constexpr Attr HELP_TITLE_ATTR = 0x7F;
// The window is four rows taller than its text, so 19 text rows make 23, placed on rows 2 to 24
// with one display row free above and below.
constexpr int MAX_TEXT_ROWS = ROWS - 6;
constexpr std::string_view GENERAL_TOPIC = "keys";  // where neither the field nor the window names one

}  // namespace

// Only looks for the file; reading it waits until help is first shown. The fresh HelpFile drops
// the topics of a file named earlier.
void Screen::setHelpFile(std::string_view name) {
    Impl& m = *impl_;
    m.helpName = name;
    m.help = HelpFile{};
    std::error_code ec;
    m.helpPath = HelpFile::find(name, std::filesystem::current_path(ec), HelpFile::programDir());
}

// clang-format off
void Screen::showHelp(std::string_view topic) {
    Impl& m = *impl_;
    if (topic.empty()) topic = GENERAL_TOPIC;
    // The path is cleared whether or not the load succeeds, so the file is read at most once per
    // setHelpFile call and later calls use what is in memory.
    if (m.helpPath) {
        m.help.load(*m.helpPath);
        m.helpPath.reset();
    }
    std::vector<std::string> lines;
    if (!m.help.loaded()) {
        lines = {m.helpName.empty() ? std::string("No help file has been named.")
                                    : "The help file " + m.helpName + " was not found.",
                 "It belongs in the data directory or beside the program."};
    } else if (auto text = m.help.topic(topic)) {
        lines = *text;
    } else {
        lines = {"There is no help for this item yet (topic " + std::string(topic) + ").", "Press Esc to go back."};
    }
    // A topic can exist without text. One blank line keeps textRows at 1 or more.
    if (lines.empty()) lines.push_back("");

    // At least 36 wide, so that the longer footer fits: it has 32 characters and starts at column
    // 7 of a 40-column window.
    int textWidth = 36;
    for (const auto& l : lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
    // At most 74, which makes the window 78 wide and leaves one display column free on each side.
    textWidth = std::min(textWidth, COLS - 6);
    const int textRows = std::min(static_cast<int>(lines.size()), MAX_TEXT_ROWS);
    // The 4 covers the frame and one blank line or column inside it on each side, so the text
    // starts at (3, 3).
    const int width = textWidth + 4, height = textRows + 4;
    const bool scrolls = static_cast<int>(lines.size()) > textRows;
    const std::string footer = scrolls ? " Esc=Close  PgUp/PgDn/" "\x18\x19" "=Scroll " : " Esc=Close ";

    const WindowDecl decl{
        .row = (ROWS - height) / 2 + 1,
        .col = (COLS - width) / 2 + 1,
        .height = height,
        .width = width,
        .attr = HELP_ATTR,
        .items = {box(1, 1, height, width, Line::Double), text(1, 3, " HELP ", HELP_TITLE_ATTR),
                  text(height, width - static_cast<int>(footer.size()) - 1, footer)},
    };
    Window win(*this, decl);
    const CursorState saved = m.cursor;
    // setColours below changes the screen's current colours. They are put back on each pass before
    // the wait for a key, and the cursor is restored after the loop, so the caller finds both as
    // they were.
    const auto savedColours = m.colours;
    m.cursor.visible = false;

    int topLine = 0;
    // The highest line that may stand at the top, 0 when everything fits, so the scrolling keys
    // then do nothing. With 30 lines and 19 rows it is 11, and PgDn from the top goes to 11, not
    // 19, which keeps the window full.
    const int lastTop = static_cast<int>(lines.size()) - textRows;
    for (;;) {
        setColours(HELP_ATTR);
        for (int r = 0; r < textRows; ++r) {
            std::string l = lines[static_cast<std::size_t>(topLine + r)];
            // Pads short lines so that they wipe what the previous position showed, and cuts lines
            // longer than the window.
            l.resize(static_cast<std::size_t>(textWidth), ' ');
            show(3 + r, 3, l);
        }
        m.colours = savedColours;
        refresh();
        const int key = backend_.readKey();
        if (key == keys::ESC || key == keys::ENTER || key == keys::CTRL_ESC) break;
        if (key == keys::DOWN) topLine = std::min(topLine + 1, lastTop);
        else if (key == keys::UP) topLine = std::max(topLine - 1, 0);
        else if (key == keys::PGDN) topLine = std::min(topLine + textRows, lastTop);
        else if (key == keys::PGUP) topLine = std::max(topLine - textRows, 0);
        else if (key == keys::HOME || key == keys::CTRL_PGUP) topLine = 0;
        else if (key == keys::END || key == keys::CTRL_PGDN) topLine = lastTop;
    }
    m.cursor = saved;
}
// clang-format on

}  // namespace zor::screen
