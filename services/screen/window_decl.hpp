#pragma once
// Screens and windows declared as data: where the window stands, its colours and help topic,
// what is drawn on it (texts, painted areas, fills, frames and rules), and its fields in
// accept order. Rows and columns inside a window count from 1 at its top-left corner.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/screen/grid.hpp"
#include "services/screen/picture.hpp"
#include "services/screen/var.hpp"

namespace zor::screen {

// An attribute of 0 in a declaration means "the window's default attribute".
constexpr Attr DEFAULT_ATTR = 0;

enum class Line { Single, Double };

// One drawing step; drawn in declaration order, so later items paint over earlier ones.
// Frames and rules that meet are joined with tee and cross characters.
struct Item {
    enum class Kind { Text, Paint, Fill, Box, HRule, VRule };
    Kind kind = Kind::Text;
    int row = 1, col = 1;
    int height = 1, width = 1;
    std::string text;          // Text: CP437 bytes
    Attr attr = DEFAULT_ATTR;  // Text, Paint, Fill, Box and rules
    std::uint8_t ch = ' ';     // Fill
    Line line = Line::Single;  // Box and rules
};

Item text(int row, int col, std::string_view text, Attr attr = DEFAULT_ATTR);
Item paint(int row, int col, int height, int width, Attr attr);  // colours only
Item bar(int row, int col, int width, Attr attr);                // a one-row paint
Item fill(int row, int col, int height, int width, std::uint8_t ch, Attr attr);
Item box(int row, int col, int height, int width, Line line = Line::Single, Attr attr = DEFAULT_ATTR);
Item hrule(int row, int col, int width, Line line = Line::Single, Attr attr = DEFAULT_ATTR);
Item vrule(int row, int col, int height, Line line = Line::Single, Attr attr = DEFAULT_ATTR);

struct MenuItem {
    int row, col;
    std::string text;
};

// A field, numbered by its place in the window's field list (from 1). Its Var points at the
// variable: the variable must outlive the window.
struct FieldDecl {
    enum class Kind {
        Entry,    // edits its Var through its picture
        Display,  // shows its Var through its picture; never accepted
        Menu,     // a bar over item texts; the chosen text goes to the Var, its number is the choice
        List,     // the rows of a browse: a bar of height rows; every key but Esc completes it
        Hidden,   // takes no input: accepting it returns at once
        Prompt,   // shows its text and waits for one key
    };
    Kind kind = Kind::Hidden;
    int row = 1, col = 1;
    Picture picture;              // Entry, Display
    Var var;                      // Entry, Display, Menu (the chosen text), List (the bar row, 1..height)
    std::string help;             // help topic; empty: the window's
    Attr attr = DEFAULT_ATTR;     // Entry and Display when shown; Prompt text
    Attr activeAttr = 0x70;       // Entry while edited; Menu and List bar
    int height = 1;               // List: rows
    int width = 0;                // Menu and List: bar width (Menu: 0 = the longest item)
    std::vector<MenuItem> items;  // Menu
    std::string prompt;           // Prompt: its text
    // Entry and Display: an attribute the field shows in, from the value it shows, in place
    // of attr while it is not being edited; 0 keeps attr.
    std::function<Attr(const Decimal& shown)> attrWhenShown{};
};

FieldDecl entry(int row, int col, Picture picture, Var var, std::string_view help = "");
FieldDecl display(int row, int col, Picture picture, Var var);
// A menu's bar width: 0 is the longest item; ITEM_WIDTH makes the bar as wide as the item
// under it (for items in columns of different widths).
constexpr int ITEM_WIDTH = -1;
FieldDecl menu(Var var, std::vector<MenuItem> items, int width = 0, Attr barAttr = 0x70, std::string_view help = "");
FieldDecl list(int row, int col, int height, int width, Var barRow, Attr barAttr = 0x70, std::string_view help = "");
FieldDecl hidden(int row, int col);
FieldDecl prompt(int row, int col, std::string_view text, Attr attr = DEFAULT_ATTR, std::string_view help = "");

// A field declaration with its options changed, for table rows: attr(entry(...), 0x1F).
FieldDecl withAttr(FieldDecl f, Attr attr);
FieldDecl withActiveAttr(FieldDecl f, Attr activeAttr);

struct WindowDecl {
    // row 0: no fixed position; the window goes below the field being edited if it fits,
    // else above it, else in the middle of the display.
    int row = 1, col = 1;
    int height = ROWS, width = COLS;
    Attr attr = 0x07;    // default attribute: the window is first filled with blanks in it
    std::string help{};  // help topic of the window
    std::vector<Item> items{};
    std::vector<FieldDecl> fields{};
};

}  // namespace zor::screen
