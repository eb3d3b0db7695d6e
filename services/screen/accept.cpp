// The accept loop: which field is edited next, how each kind of field takes its keys, and
// the select-all replay that completes the remaining fields as if Enter were pressed.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "services/screen/screen_impl.hpp"

namespace zor::screen {
namespace {

bool accepted(const FieldDecl& f) { return f.kind != FieldDecl::Kind::Display; }

// Returns n itself when no accepted field comes after it, and accept() reads that as the end of
// the window when it replays.
int following(const OpenWindow& w, int n) {
    for (int k = n + 1; k <= static_cast<int>(w.decl.fields.size()); ++k)
        if (accepted(w.field(k))) return k;
    return n;
}

// Returns n itself when no accepted field comes before it; the menu and list branches test for
// that before they pass Esc back.
int preceding(const OpenWindow& w, int n) {
    for (int k = n - 1; k >= 1; --k)
        if (accepted(w.field(k))) return k;
    return n;
}

// Fields count from 1, so 0 is free to say that the window accepts nothing.
int firstAccepted(const OpenWindow& w) {
    for (int k = 1; k <= static_cast<int>(w.decl.fields.size()); ++k)
        if (accepted(w.field(k))) return k;
    return 0;
}

// The menu item that a navigation key moves the bar to (items lie in rows and columns).
int moveInMenu(const std::vector<MenuItem>& items, int from, int key) {
    const int count = static_cast<int>(items.size());
    const MenuItem& cur = items.at(static_cast<std::size_t>(from - 1));
    // Stays 0 while no item lies in the key's direction.
    int best = 0;
    long bestScore = std::numeric_limits<long>::max();
    for (int i = 1; i <= count; ++i) {
        if (i == from) continue;
        const MenuItem& it = items.at(static_cast<std::size_t>(i - 1));
        const long dr = it.row - cur.row, dc = it.col - cur.col;
        long score = -1;
        // A column of sideways distance costs as much as ten rows. Going down from row 3, column
        // 5, an item at row 4, column 7 scores 21 and one at row 6, column 5 scores 3, so the bar
        // keeps to its column.
        if (key == keys::DOWN && dr > 0) score = std::labs(dc) * 10 + dr;
        if (key == keys::UP && dr < 0) score = std::labs(dc) * 10 - dr;
        if (key == keys::RIGHT && dr == 0 && dc > 0) score = dc;
        if (key == keys::LEFT && dr == 0 && dc < 0) score = -dc;
        // The strict comparison lets the item with the lower number win a tie.
        if (score >= 0 && score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best) return best;
    // With nothing further along the row, Right and Left step by item number and stop at the last
    // and first item, while Up and Down leave the bar where it is.
    if (key == keys::RIGHT) return std::min(from + 1, count);
    if (key == keys::LEFT) return std::max(from - 1, 1);
    return from;
}

// Searches in a circle from the item after the current one, which is itself tried last: from item
// 3 of 4 the order is 4, 1, 2, 3. Pressing the same letter again thus walks through the items that
// share it. Returns 0 when none matches.
int itemStartingWith(const std::vector<MenuItem>& items, int from, int key) {
    const int count = static_cast<int>(items.size());
    for (int step = 1; step <= count; ++step) {
        const int i = (from - 1 + step) % count + 1;
        const std::string& t = items.at(static_cast<std::size_t>(i - 1)).text;
        const auto first = t.find_first_not_of(' ');
        if (first != std::string::npos && std::toupper(static_cast<unsigned char>(t[first])) == std::toupper(key))
            return i;
    }
    return 0;
}

// Paints a bar over cells and gives the old colours back when it goes.
class Highlight {
public:
    Highlight(Grid& g, int row, int col, int width, Attr attr) : g_(g), row_(row), col_(col) {
        for (int c = col; c < col + width; ++c) {
            // Stopping at the grid's edge keeps saved_ exactly as long as the painted part, and
            // the destructor relies on that length.
            if (!Grid::inside(row, c)) break;
            saved_.push_back(g.at(row, c).attr);
            g.at(row, c).attr = attr;
        }
    }
    ~Highlight() {
        for (std::size_t i = 0; i < saved_.size(); ++i) g_.at(row_, col_ + static_cast<int>(i)).attr = saved_[i];
    }
    // A copy would put the old colours back a second time, over whatever was painted in between.
    Highlight(const Highlight&) = delete;
    Highlight& operator=(const Highlight&) = delete;

private:
    Grid& g_;
    int row_, col_;
    std::vector<Attr> saved_;
};

}  // namespace

// Row of the list, counted from 1, that the bar stands on, held inside the list: in a list of 10
// rows a value of 0 gives 1 and a value of 12 gives 10. A height below 1 counts as one row, so the
// clamp's limits stay in order.
int listBarRow(const FieldDecl& list) {
    return std::clamp(static_cast<int>(list.var.number().whole()), 1, std::max(1, list.height));
}

int Screen::nextField() const {
    if (!impl_->hasWindow()) return 0;
    const OpenWindow& w = impl_->top();
    return w.next ? w.next : firstAccepted(w);
}

// Completes one field and returns its number, or 0 when the window accepts none. w.next carries
// the place to resume at from one call to the next, and 0 there means the first accepted field. An
// Esc that passes back out of a menu or list changes w.next and goes round the loop without
// returning.
int Screen::accept() {
    Impl& m = *impl_;
    OpenWindow& w = m.top();
    const int first = firstAccepted(w);
    auto isAlerted = [&w](int key) { return std::find(w.alerts.begin(), w.alerts.end(), key) != w.alerts.end(); };

    if (first == 0) {  // nothing to accept: one key
        w.current = 0;
        for (;;) {
            int key = readKey();
            if (key == keys::F1 && !isAlerted(key)) {
                showHelp(w.decl.help);
                continue;
            }
            return 0;
        }
    }

    for (;;) {
        // Read afresh in each round, because an Esc in a menu or list may have moved w.next.
        const int n = w.next ? w.next : first;
        w.current = n;
        const FieldDecl& f = w.field(n);
        FieldState& s = w.st(n);
        const std::string& topic = f.help.empty() ? w.decl.help : f.help;
        auto nextKey = [&]() {
            for (;;) {
                int key = readKey();
                // F1 shows help and is swallowed, unless the window has it among its alerts; then
                // it reaches the field like another key.
                if (key == keys::F1 && !isAlerted(key)) {
                    showHelp(topic);
                    continue;
                }
                return key;
            }
        };

        // A phone short of digits cannot be completed as it stands: the replay stops on it.
        if (w.replay && f.kind == FieldDecl::Kind::Entry && f.picture.kind == Picture::Kind::Phone &&
            !phoneComplete(s.number)) {
            // With the replay off, control falls to the second switch and this same field is
            // edited by keyboard.
            w.replay = false;
            beep();
        }
        if (w.replay) {
            // Completed as if Enter were pressed, with no key.
            switch (f.kind) {
            case FieldDecl::Kind::Entry: update(n); break;
            case FieldDecl::Kind::Menu:
                update(n);
                s.choice = w.lastChoice = s.item;
                break;
            case FieldDecl::Kind::List: s.choice = w.lastChoice = static_cast<int>(f.var.number().whole()); break;
            default: break;
            }
            m.lastKey = keys::NONE;
            w.next = following(w, n);
            // following() gave the field itself, so this was the last one; the next call waits for
            // keys again.
            if (w.next == n) w.replay = false;
            return n;
        }

        switch (f.kind) {
        case FieldDecl::Kind::Display:  // never reached: not accepted
        // A hidden field waits for no key. It returns at once and goes on in the direction of the
        // last key, back when that was Esc.
        case FieldDecl::Kind::Hidden: w.next = m.lastKey == keys::ESC ? preceding(w, n) : following(w, n); return n;

        case FieldDecl::Kind::Prompt: {
            // The cursor waits just after the prompt's text, inside the window.
            const CursorState procCursor = m.cursor;
            // A prompt of 10 characters at column 5 puts the cursor at column 15, or at column 12
            // in a window 12 wide.
            const int after = std::min(f.col + static_cast<int>(f.prompt.size()), w.decl.width);
            m.cursor = {true, w.screenRow(f.row), w.screenCol(after)};
            const int key = nextKey();
            m.cursor = procCursor;
            // The alert is tested before Esc, so an alerted Esc stays on this prompt.
            w.next = isAlerted(key) ? n : key == keys::ESC ? preceding(w, n) : following(w, n);
            return n;
        }

        case FieldDecl::Kind::Entry: {
            const int key = editEntry(m, n, nextKey, isAlerted, backend_);
            m.lastKey = key;
            // An alerted key returns before update(n). What was typed is already in the field's
            // state, where the next call picks it up.
            if (isAlerted(key)) {
                w.next = n;
                return n;
            }
            update(n);
            w.next = movesBack(key) ? preceding(w, n) : following(w, n);
            return n;
        }

        case FieldDecl::Kind::Menu: {
            // The clamp below needs an upper limit of at least 1.
            if (f.items.empty()) throw std::logic_error("screen: a menu without items");
            s.item = std::clamp(s.item, 1, static_cast<int>(f.items.size()));
            int key = 0;
            for (;;) {
                const MenuItem& it = f.items.at(static_cast<std::size_t>(s.item - 1));
                {
                    const int width = f.width == ITEM_WIDTH ? static_cast<int>(it.text.size()) : f.width;
                    // The bar lives only while the key is awaited. Its end restores the item's own
                    // colours before the next round's bar saves what it finds; otherwise the
                    // highlight itself could be saved and put back.
                    Highlight bar(m.grid, w.screenRow(it.row), w.screenCol(it.col), width, f.activeAttr);
                    key = nextKey();
                }
                if (isAlerted(key) || key == keys::ENTER || key == keys::ESC) break;
                if (key == keys::UP || key == keys::DOWN || key == keys::LEFT || key == keys::RIGHT) {
                    s.item = moveInMenu(f.items, s.item, key);
                } else if (key == keys::HOME || key == keys::PGUP || key == keys::CTRL_PGUP) {
                    s.item = 1;
                } else if (key == keys::END || key == keys::PGDN || key == keys::CTRL_PGDN) {
                    s.item = static_cast<int>(f.items.size());
                } else if (keys::isCharacter(key)) {
                    if (int i = itemStartingWith(f.items, s.item, key)) s.item = i;
                    else beep();
                } else if (key == keys::UNSHOWABLE) {
                    beep();
                }
            }
            m.lastKey = key;
            if (isAlerted(key)) {
                w.next = n;
                return n;
            }
            if (key == keys::ESC) {
                const int back = preceding(w, n);
                // On the first accepted field Esc has nowhere to go, so the call returns with the
                // choice unchanged; lastKey tells the caller which key it was.
                if (back == n) return n;
                w.next = back;
                continue;  // Esc passes to the field before without completing the menu
            }
            update(n);
            s.choice = w.lastChoice = s.item;
            w.next = following(w, n);
            return n;
        }

        case FieldDecl::Kind::List: {
            // The list does not move its own bar: the row comes from the field's variable, and the
            // key goes back to the caller in lastKey.
            const int bar = listBarRow(f);
            int key = 0;
            {
                // Bar row 1 is the field's own row, so with the field on row 4 bar row 3 lies on
                // window row 6.
                Highlight hl(m.grid, w.screenRow(f.row + bar - 1), w.screenCol(f.col), f.width, f.activeAttr);
                key = nextKey();
            }
            m.lastKey = key;
            if (key == keys::ESC && !isAlerted(key)) {
                const int back = preceding(w, n);
                // With no accepted field before the list, Esc falls through and returns with the
                // bar's row as the choice, as other keys do.
                if (back != n) {
                    w.next = back;
                    continue;
                }
            }
            s.choice = w.lastChoice = bar;
            w.next = isAlerted(key) ? n : following(w, n);
            return n;
        }
        }
    }
}

}  // namespace zor::screen
