/*
 * Keeps a stack of windows over one grid of cells and carries field values between the callers'
 * variables and the state of each window. Opening a window saves the grid, cursor and last key in
 * its stack entry and closing puts them back, so windows have to close in the reverse order of
 * opening. Drawing calls turn window coordinates into display coordinates and change only the
 * grid; refresh() and readKey() hand it to the backend. Values go from variable to field state to
 * grid in display(), and from field state back to variable in update().
 */
#include "services/screen/screen.hpp"

#include <algorithm>
#include <stdexcept>

#include "services/screen/screen_impl.hpp"
#include "services/values/dates.hpp"
#include "services/values/masks.hpp"

namespace zor::screen {

namespace {

// Case and trailing blanks do not count, so "lpt2: " equals "LPT2:", and two blank texts are
// equal.
bool sameText(std::string_view a, std::string_view b) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The menu item a variable names: the item whose text it holds or begins ("LPT2" names "LPT2:").
int itemNamed(const std::vector<MenuItem>& items, std::string_view var) {
    while (!var.empty() && var.back() == ' ') var.remove_suffix(1);
    // A blank text would begin every item, so it names none.
    if (var.empty()) return 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (sameText(items[i].text, var)) return static_cast<int>(i) + 1;
    // Beginnings are tried only after all whole texts have failed: with items "LPT10" and "LPT1",
    // the variable "LPT1" names item 2 and not item 1.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].text.size() >= var.size() && sameText(std::string_view(items[i].text).substr(0, var.size()), var))
            return static_cast<int>(i) + 1;
    return 0;
}

// Unlike a menu, a choice needs the whole text to match; 0 means no item has it.
int choiceNamed(const std::vector<ChoiceItem>& items, std::string_view var) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (sameText(items[i].text, var)) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

std::string centre(std::string_view text, int width) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (width <= 0) return {};
    if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, static_cast<std::size_t>(width)));
    // An odd blank goes to the right: "ABC" in 8 columns gets 2 blanks before it and 3 after.
    const int left = (width - static_cast<int>(text.size())) / 2;
    std::string out(static_cast<std::size_t>(left), ' ');
    out += text;
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

// Calls that may run with no window open have to ask hasWindow() first, as this throws on an empty
// stack.
OpenWindow& Screen::Impl::top() {
    if (stack.empty()) throw std::logic_error("screen: no window is open");
    return stack.back();
}
const OpenWindow& Screen::Impl::top() const {
    if (stack.empty()) throw std::logic_error("screen: no window is open");
    return stack.back();
}

Screen::Screen(Backend& backend) : backend_(backend), impl_(std::make_unique<Impl>()) {}
Screen::~Screen() = default;

const Grid& Screen::grid() const { return impl_->grid; }

// --- windows ---------------------------------------------------------------------------------

void Screen::open(const WindowDecl& decl) {
    Impl& m = *impl_;
    OpenWindow w;
    w.decl = decl;
    // The whole display is saved, not just the rectangle the window covers, so closing also takes
    // away whatever was drawn outside the window meanwhile.
    w.under = m.grid;
    w.cursorUnder = m.cursor;
    // A window starts with no key of its own: the key that opened it (an Esc that completed
    // a field below) must not move it off its hidden first field as if pressed there.
    w.lastKeyUnder = m.lastKey;
    // The size is checked before the grid or the stack changes, so a refused window leaves the
    // screen as it was.
    if (decl.height < 1 || decl.width < 1 || decl.height > ROWS || decl.width > COLS)
        throw std::invalid_argument("screen: window size " + std::to_string(decl.height) + "x" +
                                    std::to_string(decl.width) + " does not fit the display");
    // A row of 0 or less asks for a place to be chosen, and the declared column is then ignored.
    if (decl.row > 0) {
        w.row = decl.row;
        w.col = decl.col;
    } else {
        // Beside the field being edited: below it, else above it, else in the middle.
        int fr = 0, fc = 0;
        if (m.hasWindow() && m.top().current > 0) {
            const OpenWindow& t = m.top();
            const FieldDecl& f = t.field(t.current);
            fr = t.screenRow(f.row);
            fc = t.screenCol(f.col);
            // A list is edited on the row under its bar.
            if (f.kind == FieldDecl::Kind::List) fr += listBarRow(f) - 1;
        }
        // With 25 rows and a window 5 high, a field on row 10 gets it on row 11; a field on row 22
        // has no room below, so it goes on rows 17 to 21.
        if (fr > 0 && fr + decl.height <= ROWS) {
            w.row = fr + 1;
        } else if (fr > 0 && fr - decl.height >= 1) {
            w.row = fr - decl.height;
        } else {
            // Neither side has room, or no field is being edited: clearing the column centres the
            // window both ways.
            w.row = (ROWS - decl.height) / 2 + 1;
            fc = 0;
        }
        // The window starts at the field's column but is pulled left to fit: for column 70 and
        // width 40 on 80 columns it starts at 41.
        w.col = fc > 0 ? std::clamp(fc, 1, COLS - decl.width + 1) : (COLS - decl.width) / 2 + 1;
    }
    // Each field needs its state entry before display() runs, because st() throws on a missing
    // one.
    w.state.resize(decl.fields.size());
    m.grid.fillRect(w.row, w.col, decl.height, decl.width, ' ', decl.attr);
    drawItems(m.grid, w.row, w.col, decl);
    // The push has to come before display(), which works on the top window and would otherwise
    // refresh the fields of the one below.
    m.stack.push_back(std::move(w));
    m.lastKey = keys::NONE;
    display();
}

void Screen::close() {
    Impl& m = *impl_;
    if (m.stack.empty()) throw std::logic_error("screen: close without an open window");
    // Everything saved is read from the top entry before the pop destroys it.
    m.grid = m.stack.back().under;
    m.cursor = m.stack.back().cursorUnder;
    m.lastKey = m.stack.back().lastKeyUnder;
    m.stack.pop_back();
}

int Screen::depth() const { return static_cast<int>(impl_->stack.size()); }
int Screen::windowRow() const { return impl_->hasWindow() ? impl_->top().row : 1; }
int Screen::windowCol() const { return impl_->hasWindow() ? impl_->top().col : 1; }

// --- colours and drawing ---------------------------------------------------------------------

void Screen::setColours(Attr attr) { impl_->colours = attr; }
void Screen::resetColours() { impl_->colours.reset(); }
// Colours that were set belong to the screen and not to a window: they stay in force through
// open() and close() until resetColours().
Attr Screen::colours() const { return impl_->colours ? *impl_->colours : impl_->windowAttr(); }

void Screen::show(int row, int col, std::string_view cp437) {
    impl_->grid.put(impl_->toRow(row), impl_->toCol(col), cp437, colours());
}

void Screen::show(int row, int col, const Decimal& value, const Picture& picture) {
    if (picture.kind == Picture::Kind::Date) {
        show(row, col, picture.mask.formatDate(static_cast<std::int32_t>(value.whole())));
    } else {
        show(row, col, picture.formatNumber(value));
    }
}

void Screen::show(int row, int col, const Var& var, const Picture& picture) { show(row, col, picture.format(var)); }

// With a window open this blanks it from edge to edge, its frame included; otherwise it blanks the
// display.
void Screen::blank() {
    if (!impl_->hasWindow()) {
        impl_->grid.fill(' ', colours());
        return;
    }
    const OpenWindow& w = impl_->top();
    blank(1, 1, w.decl.height, w.decl.width);
}

void Screen::blank(int row, int col, int height, int width) {
    impl_->grid.fillRect(impl_->toRow(row), impl_->toCol(col), height, width, ' ', colours());
}

void Screen::scroll(int row, int col, int height, int width, int lines) {
    Grid& g = impl_->grid;
    const int r0 = impl_->toRow(row), c0 = impl_->toCol(col);
    if (lines == 0 || height <= 0) return;
    // A distance beyond the height is cut to it: no row is copied then, and the whole rectangle is
    // blanked.
    const int n = std::min(std::abs(lines), height);
    auto copyRow = [&](int from, int to) {
        for (int c = c0; c < c0 + width; ++c)
            if (Grid::inside(from, c) && Grid::inside(to, c)) g.at(to, c) = g.at(from, c);
    };
    // Rows are copied from the top down so that each is read before it is overwritten. For rows 3
    // to 7 moved up by 2, rows 5 to 7 land on 3 to 5, and rows 6 and 7 are blanked.
    if (lines > 0) {
        for (int r = r0; r + n < r0 + height; ++r) copyRow(r + n, r);
        g.fillRect(r0 + height - n, c0, n, width, ' ', colours());
    } else {
        // Moving down copies from the bottom up, for the same reason.
        for (int r = r0 + height - 1; r - n >= r0; --r) copyRow(r - n, r);
        g.fillRect(r0, c0, n, width, ' ', colours());
    }
}

void Screen::paintAttr(int row, int col, int height, int width, Attr attr) {
    impl_->grid.paint(impl_->toRow(row), impl_->toCol(col), height, width, attr);
}

void Screen::refresh() { backend_.present(impl_->grid, impl_->cursor); }

// --- cursor, keyboard, sound -----------------------------------------------------------------

void Screen::cursorOff() { impl_->cursor.visible = false; }
void Screen::cursorAt(int row, int col) { impl_->cursor = {true, impl_->toRow(row), impl_->toCol(col)}; }
int Screen::peekKey() { return backend_.peekKey(); }
// The grid is presented first, so the operator sees all drawing done so far before the wait. Only
// a key taken here is recorded as the last key; peekKey() leaves that alone.
int Screen::readKey() {
    refresh();
    int k = backend_.readKey();
    impl_->lastKey = k;
    return k;
}
void Screen::beep() { backend_.beep(); }

// --- fields ----------------------------------------------------------------------------------

void Screen::alert(int key) {
    auto& a = impl_->top().alerts;
    // A key alerted twice is kept once, so repeats do not count towards the limit.
    if (std::find(a.begin(), a.end(), key) != a.end()) return;
    if (a.size() >= 16) throw std::logic_error("screen: more than 16 alerted keys");
    a.push_back(key);
}
void Screen::clearAlerts() { impl_->top().alerts.clear(); }

void Screen::select(int field) {
    OpenWindow& w = impl_->top();
    if (field < 1 || field > static_cast<int>(w.decl.fields.size()))
        throw std::out_of_range("screen: select of field " + std::to_string(field) + " of " +
                                std::to_string(w.decl.fields.size()));
    w.next = field;
    w.replay = false;
}

// Call this after select(), which switches the replay off again.
void Screen::selectAll() { impl_->top().replay = true; }
bool Screen::replaying() const { return impl_->hasWindow() && impl_->top().replay; }
int Screen::field() const { return impl_->hasWindow() ? impl_->top().current : 0; }
int Screen::lastKey() const { return impl_->lastKey; }
int Screen::choice() const { return impl_->hasWindow() ? impl_->top().lastChoice : 0; }
int Screen::choice(int field) const { return impl_->top().st(field).choice; }
int Screen::fields() const { return impl_->hasWindow() ? static_cast<int>(impl_->top().decl.fields.size()) : 0; }
int Screen::fieldRow(int field) const { return impl_->top().field(field).row; }
int Screen::fieldCol(int field) const { return impl_->top().field(field).col; }
const FieldDecl& Screen::fieldDecl(int field) const { return impl_->top().field(field); }

void Screen::display() {
    for (int n = 1; n <= fields(); ++n) display(n);
}

void Screen::display(int n) {
    OpenWindow& w = impl_->top();
    const FieldDecl& f = w.field(n);
    FieldState& s = w.st(n);
    switch (f.kind) {
    case FieldDecl::Kind::Entry:
    case FieldDecl::Kind::Display:
        if (f.picture.kind == Picture::Kind::Text) {
            s.text = f.var.text();
        } else if (f.picture.kind == Picture::Kind::Choice) {
            // A text that matches no item shows the first one; the variable keeps its own text
            // until update() runs.
            s.item = std::max(1, choiceNamed(f.picture.items, f.var.text()));
        } else {
            s.number = f.var.number();
        }
        break;
    case FieldDecl::Kind::Menu:
        // When the variable names no item, the bar stays where it is.
        if (int named = itemNamed(f.items, f.var.text())) s.item = named;
        break;
    default: break;
    }
    drawField(*impl_, n, false);
}

void Screen::update() {
    for (int n = 1; n <= fields(); ++n) update(n);
}

// Only entry and menu fields write back. A display field reads its variable but never changes it
// here.
void Screen::update(int n) {
    OpenWindow& w = impl_->top();
    const FieldDecl& f = w.field(n);
    FieldState& s = w.st(n);
    switch (f.kind) {
    case FieldDecl::Kind::Entry:
        if (f.picture.kind == Picture::Kind::Text) {
            f.var.setText(s.text);
        } else if (f.picture.kind == Picture::Kind::Choice) {
            // Items count from 1 and the vector from 0; at() throws if the picture has no items.
            f.var.setText(f.picture.items.at(static_cast<std::size_t>(s.item - 1)).text);
        } else {
            f.var.setNumber(s.number);
        }
        break;
    case FieldDecl::Kind::Menu:
        // Stores the item under the bar, whether or not the menu was completed; choice() does not
        // change.
        if (!f.items.empty()) f.var.setText(f.items.at(static_cast<std::size_t>(s.item - 1)).text);
        break;
    default: break;
    }
}

void Screen::erase() {
    for (int n = 1; n <= fields(); ++n) erase(n);
}

void Screen::erase(int n) {
    OpenWindow& w = impl_->top();
    const FieldDecl& f = w.field(n);
    if (f.kind == FieldDecl::Kind::List || f.kind == FieldDecl::Kind::Hidden || f.kind == FieldDecl::Kind::Prompt)
        return;
    // The variable is cleared first because display() reloads the screen value from it.
    f.var.clear();
    display(n);
}

// --- system ----------------------------------------------------------------------------------

std::int32_t Screen::today() { return dates::today(); }

}  // namespace zor::screen
