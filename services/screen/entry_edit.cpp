// Editing inside an entry field, as a keyboard user expects: numbers fill from the right and
// show their mask while typed, dates are typed as digits with or without slashes, texts
// take Backspace, Del, Left, Right, Home, End and Ins. The first character typed into an
// untouched field replaces what it held.
#include <algorithm>
#include <optional>

#include "services/screen/screen_impl.hpp"
#include "services/values/dates.hpp"
#include "services/values/masks.hpp"

namespace zor::screen {

bool movesBack(int key) { return key == keys::ESC || key == keys::UP || key == keys::SHIFT_TAB; }
bool movesOn(int key) { return key == keys::ENTER || key == keys::DOWN || key == keys::TAB; }

// Zero stands for an empty phone and passes. Otherwise the number needs ten digits without a
// leading zero: 5551234 is short, 2125551234 is complete.
bool phoneComplete(const Decimal& digits) {
    static const Decimal smallestFull(1000000000LL);
    return digits.isZero() || digits >= smallestFull;
}

namespace {

bool finishes(int key) { return movesBack(key) || movesOn(key); }

// A phone number is typed as its ten digits.
const masks::Mask& phoneDigits() {
    // Static because NumberEdit keeps only a reference to the mask it is given.
    static const masks::Mask ten("##########");
    return ten;
}

// Edits a number as two strings of digits, a point flag and a sign. While fresh_ is set those
// parts are unused and value_ stands; the first edit goes through touch(), after which the parts
// alone make up the value.
class NumberEdit {
public:
    NumberEdit(const FieldDecl& f, const Decimal& start)
        : f_(f), shape_(f.picture.kind == Picture::Kind::Phone ? phoneDigits() : f.picture.mask), value_(start) {}

    // False when the key was refused (the caller beeps).
    bool key(int k) {
        if (k >= '0' && k <= '9') return digit(static_cast<char>(k));
        if (k == '.' && shape_.decPlaces() > 0) {
            // On an untouched field the point drops the old value, so typing .5 gives 0.5.
            touch(true);
            if (dot_) return false;
            dot_ = true;
            return true;
        }
        if (k == '-' && shape_.hasSign()) {
            touch(false);
            negative_ = !negative_;
            // The sign is flipped first and flipped back when the value no longer fits: a variable
            // with minimum 0 refuses to turn 5 into -5, and the caller beeps.
            return fits() || (negative_ = !negative_, false);
        }
        if (k == keys::BACKSPACE) {
            touch(false);
            // Takes off decimals, then the point, then whole digits: 12.5 becomes 12 with its
            // point, then 12, then 1.
            if (!decPart_.empty()) decPart_.pop_back();
            else if (dot_) dot_ = false;
            else if (!intPart_.empty()) intPart_.pop_back();
            else return false;
            return true;
        }
        if (k == keys::DEL) {
            // touch() does nothing on a field already edited, so the parts are cleared here as
            // well.
            touch(true);
            intPart_.clear();
            decPart_.clear();
            dot_ = negative_ = false;
            return true;
        }
        return !keys::types(k);  // letters are refused; other keys change nothing
    }

    // A phone holds all the digits of its mask or none.
    bool complete() const {
        if (f_.picture.kind != Picture::Kind::Phone) return true;
        return phoneComplete(value());
    }

    Decimal value() const {
        if (fresh_) return value_;
        // An empty whole part reads as 0, which lets touch() and digit() leave leading zeros out
        // of it.
        std::string text = intPart_.empty() ? "0" : intPart_;
        if (!decPart_.empty()) text += "." + decPart_;
        Decimal d = Decimal::parse(text).value_or(Decimal{});
        return negative_ ? -d : d;
    }

    std::string shown() const {
        if (f_.picture.kind == Picture::Kind::Phone) {
            const Decimal v = value();
            // A phone emptied by hand shows 14 blanks, the same width fieldText() gives an empty
            // one.
            return v.isZero() && !fresh_ && intPart_.empty() ? std::string(14, ' ') : f_.picture.mask.format(v, true);
        }
        // A field emptied by hand looks empty rather than showing a zero. A point or a minus sign
        // alone is enough to bring the mask back.
        if (!fresh_ && intPart_.empty() && decPart_.empty() && !dot_ && !negative_)
            return std::string(f_.picture.mask.width(), ' ');
        return f_.picture.mask.format(value(), fresh_ && f_.picture.blankWhenZero);
    }

private:
    // The first edit starts from the value shown: a digit or Del starts afresh, Backspace
    // takes the value apart to shorten it.
    void touch(bool clear) {
        if (!fresh_) return;
        fresh_ = false;
        if (clear) return;
        // Rounding to the mask's decimals gives Backspace the digits the field can show. With two
        // decimals, -7.50 becomes the sign, 7 and 5 with the point set.
        Decimal v = value_.rounded(shape_.decPlaces());
        negative_ = v.negative();
        if (negative_) v = -v;
        std::string t = v.toString();
        const auto point = t.find('.');
        intPart_ = t.substr(0, point);
        if (intPart_ == "0") intPart_.clear();
        if (point != std::string::npos) {
            decPart_ = t.substr(point + 1);
            while (!decPart_.empty() && decPart_.back() == '0') decPart_.pop_back();
            // Without decimals left the point goes too, so Backspace on 7.00 removes the 7 at
            // once.
            dot_ = !decPart_.empty();
        }
    }

    bool digit(char c) {
        touch(true);
        if (dot_) {
            // Once the point is typed, digits go to the decimals until the mask has no more
            // places.
            if (static_cast<int>(decPart_.size()) >= shape_.decPlaces()) return false;
            decPart_ += c;
            // The digit is added on trial and removed again when the value leaves the variable's
            // range.
            return fits() || (decPart_.pop_back(), false);
        }
        // Accepted without a beep, though on an untouched field touch() has already dropped the
        // old value, so 0 leaves it at zero.
        if (intPart_.empty() && c == '0') return true;  // leading zeros add nothing
        if (static_cast<int>(intPart_.size()) >= shape_.intPlaces()) return false;
        intPart_ += c;
        return fits() || (intPart_.pop_back(), false);
    }

    // The value must fit the variable behind the field, not only the mask.
    bool fits() const {
        // Without a bound numeric variable only the mask's places limit the number.
        if (!f_.var.bound() || !f_.var.numeric()) return true;
        const Decimal v = value();
        return v >= f_.var.minimum() && v <= f_.var.maximum();
    }

    const FieldDecl& f_;
    const masks::Mask& shape_;
    Decimal value_;
    bool fresh_ = true;
    std::string intPart_, decPart_;
    bool dot_ = false, negative_ = false;
};

// Keeps a date as the characters typed and reads them as a day only in day(), so a half-typed date
// is no error while editing. While fresh_ is set the starting day stands instead.
class DateEdit {
public:
    DateEdit(const FieldDecl& f, std::int32_t start) : f_(f), day_(start) {}

    bool key(int k) {
        if ((k >= '0' && k <= '9') || k == '/' || k == '-') {
            // Both an untouched field and one just refused are emptied by the next digit or
            // separator.
            if (fresh_ || refused_) typed_.clear();
            fresh_ = refused_ = false;
            if (typed_.size() >= 10) return false;
            typed_ += k == '-' ? '/' : static_cast<char>(k);
            return true;
        }
        // Another key lifts the refusal, so that Backspace can mend the text and the digit after
        // it is added instead of starting afresh.
        refused_ = false;
        if (k == keys::BACKSPACE) {
            // An untouched day is turned into typed text first, so Backspace shortens the date
            // that was shown.
            if (fresh_) typed_ = digitsOf(day_);
            fresh_ = false;
            if (typed_.empty()) return false;
            typed_.pop_back();
            return true;
        }
        if (k == keys::DEL) {
            fresh_ = false;
            typed_.clear();
            return true;
        }
        return !keys::types(k);
    }

    // What was typed is no date: it stays to be seen or mended with Backspace, but the next
    // character typed starts the field afresh, as at entry.
    void refuse() { refused_ = true; }

    // The day typed; nullopt when what is typed is no date.
    std::optional<std::int32_t> day() const {
        // An untouched field always gives a day, even 0, and so can be left without typing.
        if (fresh_) return day_;
        return dates::parseTyped(typed_, dates::today());
    }

    std::string shown() const {
        const std::size_t width = f_.picture.mask.width();
        if (fresh_) return f_.picture.mask.formatDate(day_);
        // Text longer than the mask shows its end: of 10 characters in a mask 8 wide the last 8
        // are seen, and the cursor stays on the last cell.
        std::string t = typed_.size() > width ? typed_.substr(typed_.size() - width) : typed_;
        t.resize(width, ' ');
        return t;
    }
    int cursorOffset() const {
        const int width = static_cast<int>(f_.picture.mask.width());
        return fresh_ ? 0 : std::min(static_cast<int>(typed_.size()), width - 1);
    }

private:
    std::string digitsOf(std::int32_t day) const {
        static const masks::Mask typedDigits("00/00/00");
        std::string s = typedDigits.formatDate(day);
        // Day 0 has no digits to shorten, so Backspace on it is refused.
        return day == 0 ? std::string() : s;
    }

    const FieldDecl& f_;
    std::int32_t day_;
    bool fresh_ = true;
    bool refused_ = false;
    std::string typed_;
};

// Keeps the text exactly width_ cells long, padded with blanks, after each key. pos_ runs from 0
// to width_, where width_ means just past the last cell.
class TextEdit {
public:
    TextEdit(int width, std::string start) : width_(width), text_(std::move(start)) {
        text_.resize(static_cast<std::size_t>(width_), ' ');
    }

    // clang-format off
    bool key(int k) {
        const auto w = static_cast<std::size_t>(width_);
        if (keys::isCharacter(k)) {
            // Only a character typed as the first key replaces the old text; a movement key clears
            // fresh_ and keeps it for editing.
            if (fresh_ && pos_ == 0) text_.assign(w, ' ');
            fresh_ = false;
            // Past the last cell there is no room, so the key is refused and the caller beeps.
            if (pos_ >= width_) return false;
            if (insert_) {
                if (text_.back() != ' ') return false;  // would push a character out
                // In four cells, inserting X at position 1 turns AB into AXB, and the resize cuts
                // off the blank pushed out at the end.
                text_.insert(static_cast<std::size_t>(pos_), 1, static_cast<char>(k));
                text_.resize(w);
            } else {
                text_[static_cast<std::size_t>(pos_)] = static_cast<char>(k);
            }
            ++pos_;
            return true;
        }
        fresh_ = false;
        switch (k) {
        case keys::BACKSPACE:
            if (pos_ == 0) return false;
            --pos_;
            text_.erase(static_cast<std::size_t>(pos_), 1);
            text_.resize(w, ' ');
            return true;
        case keys::DEL:
            // With the cursor past the end, Del takes the character in the last cell, where
            // cursorOffset() shows it.
            text_.erase(static_cast<std::size_t>(std::min(pos_, width_ - 1)), 1);
            text_.resize(w, ' ');
            return true;
        case keys::LEFT: if (pos_ > 0) --pos_; return true;
        case keys::RIGHT: if (pos_ < width_) ++pos_; return true;
        case keys::HOME: pos_ = 0; return true;
        case keys::END: {
            const auto last = text_.find_last_not_of(' ');
            // Goes just after the last character that is not a blank, or to the start of a blank
            // text.
            pos_ = last == std::string::npos ? 0 : std::min(static_cast<int>(last) + 1, width_);
            return true;
        }
        case keys::INS: insert_ = !insert_; return true;
        case keys::UNSHOWABLE: return false;
        default: return true;
        }
    }
    // clang-format on

    const std::string& text() const { return text_; }
    int cursorOffset() const { return std::min(pos_, width_ - 1); }

private:
    int width_;
    std::string text_;
    int pos_ = 0;
    bool fresh_ = true;
    bool insert_ = false;
};

// Searches from the top each time, so repeating a letter stays on the first match; 0 means none.
int choiceStartingWith(const std::vector<ChoiceItem>& items, int key) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].text.empty() && std::toupper(static_cast<unsigned char>(items[i].text[0])) == std::toupper(key))
            return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

// Runs the editor that the picture calls for and returns the key that ended it. An alerted key,
// tested first through ends, leaves at once, even from an unfinished phone or date; a finishing
// key leaves only when the value is complete. Numbers, dates and texts are edited in a local
// editor and reach the field's state after the loop.
int editEntry(Screen::Impl& m, int n, const std::function<int()>& nextKey, const std::function<bool(int)>& ends,
              Backend& backend) {
    OpenWindow& w = m.top();
    const FieldDecl& f = w.field(n);
    FieldState& s = w.st(n);
    const CursorState procCursor = m.cursor;
    auto place = [&](int offset) { m.cursor = {true, w.screenRow(f.row), w.screenCol(f.col + offset)}; };
    auto paintText = [&](const std::string& text) {
        m.grid.put(w.screenRow(f.row), w.screenCol(f.col), text, f.activeAttr);
    };
    int key = 0;
    switch (f.picture.kind) {
    case Picture::Kind::Number:
    case Picture::Kind::Phone: {
        NumberEdit ed(f, s.number);
        for (;;) {
            const std::string shown = ed.shown();
            paintText(shown);
            // Numbers fill from the right, so the cursor rests on the last cell.
            place(static_cast<int>(shown.size()) - 1);
            key = nextKey();
            if (ends(key)) break;
            if (finishes(key)) {
                if (ed.complete()) break;
                backend.beep();  // a phone short of digits: the cursor stays until it is mended
                continue;
            }
            if (!ed.key(key)) backend.beep();
        }
        // After an alerted key this may be a phone short of digits, which is why accept() tests
        // phoneComplete() before it replays the field.
        s.number = ed.value();
        break;
    }
    case Picture::Kind::Date: {
        DateEdit ed(f, static_cast<std::int32_t>(s.number.whole()));
        for (;;) {
            paintText(ed.shown());
            place(ed.cursorOffset());
            key = nextKey();
            if (ends(key)) break;
            if (finishes(key)) {
                if (ed.day()) break;
                backend.beep();  // not a date: the cursor stays until it is one
                ed.refuse();
                continue;
            }
            if (!ed.key(key)) backend.beep();
        }
        // When an alerted key interrupts a date that cannot be read, the state keeps the day it
        // had.
        if (auto d = ed.day()) s.number = Decimal(*d);
        break;
    }
    case Picture::Kind::Text: {
        TextEdit ed(f.picture.width, s.text);
        for (;;) {
            paintText(ed.text());
            place(ed.cursorOffset());
            key = nextKey();
            if (ends(key) || finishes(key)) break;
            if (!ed.key(key)) backend.beep();
        }
        s.text = ed.text();
        break;
    }
    case Picture::Kind::Choice: {
        const auto& items = f.picture.items;
        const int count = static_cast<int>(items.size());
        for (;;) {
            // A choice has no separate editor: s.item itself changes with the keys, and the field
            // is redrawn each round to move the mark.
            drawField(m, n, true);
            m.cursor = {true, w.screenRow(f.row), w.screenCol(items.at(static_cast<std::size_t>(s.item - 1)).col)};
            key = nextKey();
            if (ends(key) || finishes(key)) break;
            // Both directions wrap. Of three items, Right from 3 gives 3 % 3 + 1 = 1 and Left from
            // 1 gives (1 + 1) % 3 + 1 = 3. Space is tested here, before the search by letter.
            if (key == keys::RIGHT || key == ' ') s.item = s.item % count + 1;
            else if (key == keys::LEFT) s.item = (s.item + count - 2) % count + 1;
            else if (int named = keys::isCharacter(key) ? choiceStartingWith(items, key) : 0) s.item = named;
            else if (keys::types(key)) backend.beep();
        }
        break;
    }
    case Picture::Kind::None: key = nextKey(); break;
    }
    m.cursor = procCursor;
    // Replaces the editing colours and the editor's text with the field as its state now stands.
    drawField(m, n, false);
    return key;
}

}  // namespace zor::screen
