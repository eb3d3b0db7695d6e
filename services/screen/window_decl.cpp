/*
 * Builds the items and fields of a window declaration as plain values; nothing is drawn or read
 * here. Each builder starts from item() or field(), directly or through another builder, then
 * fills in what its kind uses and leaves the rest at the defaults of the struct. Texts are copied
 * into the result, but a Var still refers to the caller's variable.
 */
#include "services/screen/window_decl.hpp"

#include <algorithm>

namespace zor::screen {
namespace {

Item item(Item::Kind kind, int row, int col, int height = 1, int width = 1) {
    Item i;
    i.kind = kind;
    i.row = row;
    i.col = col;
    i.height = height;
    i.width = width;
    return i;
}

FieldDecl field(FieldDecl::Kind kind, int row, int col) {
    FieldDecl f;
    f.kind = kind;
    f.row = row;
    f.col = col;
    return f;
}

}  // namespace

Item text(int row, int col, std::string_view s, Attr attr) {
    Item i = item(Item::Kind::Text, row, col);
    // CP437 has one byte for each character, so the byte count is the width in cells.
    i.width = static_cast<int>(s.size());
    i.text = s;
    i.attr = attr;
    return i;
}

Item paint(int row, int col, int height, int width, Attr attr) {
    Item i = item(Item::Kind::Paint, row, col, height, width);
    i.attr = attr;
    return i;
}

Item bar(int row, int col, int width, Attr attr) { return paint(row, col, 1, width, attr); }

Item fill(int row, int col, int height, int width, std::uint8_t ch, Attr attr) {
    Item i = item(Item::Kind::Fill, row, col, height, width);
    i.ch = ch;
    i.attr = attr;
    return i;
}

Item box(int row, int col, int height, int width, Line line, Attr attr) {
    Item i = item(Item::Kind::Box, row, col, height, width);
    i.line = line;
    i.attr = attr;
    return i;
}

Item hrule(int row, int col, int width, Line line, Attr attr) {
    Item i = item(Item::Kind::HRule, row, col, 1, width);
    i.line = line;
    i.attr = attr;
    return i;
}

Item vrule(int row, int col, int height, Line line, Attr attr) {
    Item i = item(Item::Kind::VRule, row, col, height, 1);
    i.line = line;
    i.attr = attr;
    return i;
}

FieldDecl entry(int row, int col, Picture picture, Var var, std::string_view help) {
    // Width is read before the picture is moved into the field.
    FieldDecl f = field(FieldDecl::Kind::Entry, row, col);
    f.width = picture.width;
    f.picture = std::move(picture);
    f.var = var;
    f.help = help;
    return f;
}

FieldDecl display(int row, int col, Picture picture, Var var) {
    FieldDecl f = field(FieldDecl::Kind::Display, row, col);
    f.width = picture.width;
    f.picture = std::move(picture);
    f.var = var;
    return f;
}

FieldDecl menu(Var var, std::vector<MenuItem> items, int width, Attr barAttr, std::string_view help) {
    // The field stands where its first item does. An empty menu goes to row 1, column 1, because
    // front() must not be called on an empty vector.
    FieldDecl f =
        field(FieldDecl::Kind::Menu, items.empty() ? 1 : items.front().row, items.empty() ? 1 : items.front().col);
    // Items of 4 and 9 characters give a bar of 9. ITEM_WIDTH is -1, so it skips this and reaches
    // the field unchanged; an empty menu keeps 0. The items have to be measured before they are
    // moved below.
    if (width == 0)
        for (const auto& it : items) width = std::max(width, static_cast<int>(it.text.size()));
    f.width = width;
    f.var = var;
    f.items = std::move(items);
    f.activeAttr = barAttr;
    f.help = help;
    return f;
}

// The bar colour goes into activeAttr, as for a menu, and attr keeps its default.
FieldDecl list(int row, int col, int height, int width, Var barRow, Attr barAttr, std::string_view help) {
    FieldDecl f = field(FieldDecl::Kind::List, row, col);
    f.height = height;
    f.width = width;
    f.var = barRow;
    f.activeAttr = barAttr;
    f.help = help;
    return f;
}

FieldDecl hidden(int row, int col) { return field(FieldDecl::Kind::Hidden, row, col); }

FieldDecl prompt(int row, int col, std::string_view s, Attr attr, std::string_view help) {
    FieldDecl f = field(FieldDecl::Kind::Prompt, row, col);
    f.prompt = s;
    f.width = static_cast<int>(s.size());
    f.attr = attr;
    f.help = help;
    return f;
}

// The field is taken by value, so the caller's declaration is not altered and calls can be nested:
// withAttr(withActiveAttr(f, 0x70), 0x1F) sets both colours.
FieldDecl withAttr(FieldDecl f, Attr attr) {
    f.attr = attr;
    return f;
}

FieldDecl withActiveAttr(FieldDecl f, Attr activeAttr) {
    f.activeAttr = activeAttr;
    return f;
}

}  // namespace zor::screen
