#pragma once
// Inside the screen service: the window stack and the state of every open window's fields.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/screen/help_file.hpp"
#include "services/screen/screen.hpp"

namespace zor::screen {

// What a field shows now: the value on the screen, which update() moves into the Var.
struct FieldState {
    Decimal number;    // Number, Date (day number), Phone (digits)
    std::string text;  // Text, Choice
    int item = 1;      // Menu: item under the bar; Choice: chosen item
    int choice = 0;    // Menu and List: number chosen when last completed
};

struct OpenWindow {
    WindowDecl decl;
    int row = 1, col = 1;  // screen position of the corner
    Grid under;            // the display as it was before the window opened
    CursorState cursorUnder;
    int lastKeyUnder = 0;           // the last key of the window below, given back on closing
    std::vector<FieldState> state;  // index 0 = field 1
    int current = 0;                // field completed or being edited
    int next = 0;                   // field accept() takes next; 0 = the first
    int lastChoice = 0;
    bool replay = false;
    std::vector<int> alerts;

    const FieldDecl& field(int n) const { return decl.fields.at(static_cast<std::size_t>(n - 1)); }
    FieldState& st(int n) { return state.at(static_cast<std::size_t>(n - 1)); }
    int screenRow(int r) const { return row + r - 1; }
    int screenCol(int c) const { return col + c - 1; }
};

struct Screen::Impl {
    Grid grid;
    std::deque<OpenWindow> stack;  // references stay valid while windows open above
    std::optional<Attr> colours;
    CursorState cursor;
    int lastKey = 0;
    std::string helpName;
    std::optional<std::filesystem::path> helpPath;  // found, not read yet
    HelpFile help;

    OpenWindow& top();
    const OpenWindow& top() const;
    bool hasWindow() const { return !stack.empty(); }
    // Top-window coordinates to the display's.
    int toRow(int r) const { return stack.empty() ? r : stack.back().screenRow(r); }
    int toCol(int c) const { return stack.empty() ? c : stack.back().screenCol(c); }
    Attr windowAttr() const { return stack.empty() ? Attr{0x07} : stack.back().decl.attr; }
};

// Drawing a window's declared items (frames and rules joined where they meet).
void drawItems(Grid& grid, int row, int col, const WindowDecl& decl);
// The box-drawing character for the lines that leave a cell (0 none, 1 single, 2 double).
std::uint8_t boxChar(int up, int down, int left, int right);

}  // namespace zor::screen

namespace zor::screen {
// Draws field n of the top window from its screen value; active: as while it is edited.
void drawField(Screen::Impl& m, int n, bool active);
// The text a number, date or phone field shows for its screen value.
std::string fieldText(const FieldDecl& f, const FieldState& s);
}  // namespace zor::screen

#include <functional>

namespace zor::screen {
// Edits entry field n of the top window. nextKey() presents the display and gives the next
// key (help already handled); ends(key) tells the keys that end the edit at once (alerted).
// Returns the key that ended the edit; the screen value holds the edit afterwards.
int editEntry(Screen::Impl& m, int n, const std::function<int()>& nextKey, const std::function<bool(int)>& ends,
              Backend& backend);
bool movesBack(int key);  // Esc, Up, Shift-Tab
bool movesOn(int key);    // Enter, Down, Tab
// The row of a list under its bar (from 1).
int listBarRow(const FieldDecl& list);
// A phone's digits: all ten, or none (blank).
bool phoneComplete(const Decimal& digits);
}  // namespace zor::screen
