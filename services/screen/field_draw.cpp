/*
 * Turns a field's state into text and paints it into the grid at its place in the top window.
 * drawField() picks the colours and asks fieldText() for the characters, except for choices, menus
 * and prompts, which it writes from their declarations.
 */
#include "services/screen/screen_impl.hpp"
#include "services/values/masks.hpp"

namespace zor::screen {

std::string fieldText(const FieldDecl& f, const FieldState& s) {
    const Picture& p = f.picture;
    switch (p.kind) {
    case Picture::Kind::Number: return p.formatNumber(s.number);
    case Picture::Kind::Date: return p.mask.formatDate(static_cast<std::int32_t>(s.number.whole()));
    // Zero is an empty phone, shown as 14 blanks.
    case Picture::Kind::Phone: return s.number.isZero() ? std::string(14, ' ') : masks::phoneText(s.number.whole());
    case Picture::Kind::Text: {
        std::string t = s.text;
        // Pads or cuts to the field's width, so a shorter text also covers the old cells.
        t.resize(static_cast<std::size_t>(p.width), ' ');
        return t;
    }
    // Items count from 1; at() throws when the state holds a number outside the list.
    case Picture::Kind::Choice: return p.items.at(static_cast<std::size_t>(s.item - 1)).text;
    case Picture::Kind::None: break;
    }
    return {};
}

void drawField(Screen::Impl& m, int n, bool active) {
    OpenWindow& w = m.top();
    const FieldDecl& f = w.field(n);
    const FieldState& s = w.st(n);
    const Attr normal = f.attr == DEFAULT_ATTR ? w.decl.attr : f.attr;
    // The mark depends on the value and is left out while the field is edited; 0 means no mark.
    const Attr marked = !active && f.attrWhenShown ? f.attrWhenShown(s.number) : 0;
    const Attr shown = active ? f.activeAttr : marked ? marked : normal;
    auto put = [&](int row, int col, std::string_view text, Attr a) {
        m.grid.put(w.screenRow(row), w.screenCol(col), text, a);
    };
    switch (f.kind) {
    case FieldDecl::Kind::Entry:
    case FieldDecl::Kind::Display:
        if (f.picture.kind == Picture::Kind::Choice) {
            // Every item shows; the chosen one stands out, in the mark when the field has one.
            for (std::size_t i = 0; i < f.picture.items.size(); ++i) {
                const ChoiceItem& it = f.picture.items[i];
                const bool chosen = static_cast<int>(i) + 1 == s.item;
                // A choice ignores shown, since its items differ in colour.
                put(f.row, it.col, it.text, chosen ? (marked ? marked : f.activeAttr) : normal);
            }
        } else {
            put(f.row, f.col, fieldText(f, s), shown);
        }
        break;
    case FieldDecl::Kind::Menu:
        // Characters only: the colours of the items are the window's painting.
        for (const MenuItem& it : f.items)
            for (std::size_t i = 0; i < it.text.size(); ++i) {
                const int r = w.screenRow(it.row), c = w.screenCol(it.col + static_cast<int>(i));
                // Cells are written directly here, so those outside the grid must be skipped.
                if (Grid::inside(r, c)) m.grid.at(r, c).ch = static_cast<std::uint8_t>(it.text[i]);
            }
        break;
    case FieldDecl::Kind::Prompt: put(f.row, f.col, f.prompt, normal); break;
    case FieldDecl::Kind::List:
    case FieldDecl::Kind::Hidden: break;
    }
}

}  // namespace zor::screen
