#include "services/values/masks.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "services/values/dates.hpp"
#include "services/values/wide_math.hpp"

namespace zor::masks {

namespace {

std::string filled(std::size_t n, char c) { return std::string(n, c); }

// The n decimal digits of v, most significant first, with leading zeros.
void writeDigits(char* out, int n, std::uint64_t v) {
    for (int i = n - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

using wide::pow10u;

// The digits of v (none for 0): the bit length gives the count of digits or one more.
int digitCount(std::uint64_t v) {
    if (v == 0) return 0;
    const int guess = static_cast<int>(std::bit_width(v)) * 1233 >> 12;  // 1233 / 4096 is just over log10(2)
    return guess + (v >= pow10u(guess) ? 1 : 0);
}

// "00" to "99": the digits of a number are written two at a time.
constexpr auto DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// A mask is a few characters: copied as two overlapping words, not by a call.
void copyShape(char* out, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::memcpy(out, from, 8);
        std::memcpy(out + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(out, from, 4);
        std::memcpy(out + n - 4, from + n - 4, 4);
    } else if (n >= 2 && n < 4) {  // ".00", a rate
        std::memcpy(out, from, 2);
        std::memcpy(out + n - 2, from + n - 2, 2);
    } else {
        std::memcpy(out, from, n);
    }
}

// The last `count` digits of v into the cells at[0] (units), at[1] (tens) ...
template <class Unsigned>
void writeIntoCells(char* out, const unsigned char* at, std::size_t count, Unsigned v) {
    std::size_t place = 0;
    for (; place + 2 <= count; place += 2, v /= 100) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        out[at[place]] = DIGIT_PAIRS[pair + 1];
        out[at[place + 1]] = DIGIT_PAIRS[pair];
    }
    if (place < count) out[at[place]] = static_cast<char>('0' + v % 10);
}

}  // namespace

// '$' and '-' before the first place float to the digits; a '-' after the last place is a
// fixed sign position; a '-' between places, as in a phone mask, is an ordinary character.
Mask::Mask(std::string_view mask) : text_(mask) {
    auto isPlace = [](char c) { return c == '#' || c == '0' || c == '.'; };
    std::size_t first = mask.size(), last = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (isPlace(mask[i])) {
            first = std::min(first, i);
            last = i;
        }
    }
    cells_.reserve(mask.size());
    bool afterPoint = false;
    int run = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        Kind k = Kind::Literal;
        if (c == '#' || c == '0') {
            k = c == '0' ? Kind::ZeroDigit : Kind::Digit;
            ++(afterPoint ? decPlaces_ : intPlaces_);
            ++run;
        } else if (c == '.' && !afterPoint) {
            k = Kind::Point;
            afterPoint = true;
        } else if (c == ',' && !afterPoint && i > first && i < last) {
            k = Kind::Comma;
        } else if (c == '$' && i < first) {
            k = Kind::FloatDollar;
            floatDollar_ = true;
        } else if (c == '-' && (i < first || (i > last && first < mask.size()))) {
            k = i < first ? Kind::FloatSign : Kind::TrailSign;
            floatSign_ = floatSign_ || i < first;
            hasSign_ = true;
        }
        if (k != Kind::Digit && k != Kind::ZeroDigit && run > 0) {
            dateRuns_.push_back(run);
            run = 0;
        }
        cells_.push_back(k);
    }
    if (run > 0) dateRuns_.push_back(run);
    for (const int r : dateRuns_) dateDigits_ += r;
    // Integer places are counted from the right (0 = units); every place right of the
    // leftmost '0' is always shown.
    for (int place = intPlaces_ - 1; const Kind k : cells_) {
        if (place < 0) break;
        if (k != Kind::Digit && k != Kind::ZeroDigit) continue;
        if (k == Kind::ZeroDigit) alwaysShown_ = std::max(alwaysShown_, place + 1);
        --place;
    }
    // More places than 64 bits hold are never shown; keep the arithmetic within them.
    decPlaces_ = std::min(decPlaces_, 18);
    readShapes();
}

void Mask::readShapes() {
    const std::size_t width = text_.size();
    // Beyond 19 integer places, or cells past what a byte addresses, the cells are laid out each time.
    if (intPlaces_ > 19 || width > 255) return;
    for (std::size_t i = 0, decAt = 0; i < width; ++i) {
        if (cells_[i] != Kind::Digit && cells_[i] != Kind::ZeroDigit) continue;
        if (intCells_.size() < static_cast<std::size_t>(intPlaces_)) {
            intCells_.push_back(static_cast<unsigned char>(i));
        } else if (decAt++ < static_cast<std::size_t>(decPlaces_)) {
            decCells_.push_back(static_cast<unsigned char>(i));
        }
    }
    // From the units, and from the last decimal, leftward: the order digits come in.
    std::reverse(intCells_.begin(), intCells_.end());
    std::reverse(decCells_.begin(), decCells_.end());
    const auto shapes = static_cast<std::size_t>(intPlaces_ + 1);
    shapes_.assign(shapes * width, ' ');
    starred_.assign(shapes, 0);
    const std::uint64_t scale = pow10u(decPlaces_);
    for (int shown = 0; shown <= intPlaces_; ++shown) {
        // The least whole number with that many digits (none for 0), no decimals.
        const std::uint64_t whole = shown == 0 ? 0 : pow10u(shown - 1);
        if (whole > UINT64_MAX / scale) {
            shapes_.clear();
            return;
        }
        const auto at = static_cast<std::size_t>(shown) * width;
        starred_[static_cast<std::size_t>(shown)] = layOut(shapes_.data() + at, whole * scale, false) ? 0 : 1;
    }
    datesShaped_ = dateRuns_.size() == 3 && dateDigits_ <= 18 && decPlaces_ == 0;
    twoDigitRuns_ = datesShaped_ && dateRuns_ == std::vector<int>{2, 2, 2};
}

void Mask::formatInto(char* out, const Decimal& value, bool blankWhenZero) const {
    const std::size_t width = text_.size();
    const std::int64_t units = value.scale() == decPlaces_ ? value.units() : value.unitsAt(decPlaces_);
    const bool negative = units < 0;
    const auto mag = static_cast<std::uint64_t>(negative ? -units : units);  // units are never INT64_MIN
    if (mag == 0 && blankWhenZero) {
        std::fill_n(out, width, ' ');
        return;
    }
    if (negative || shapes_.empty()) {
        layOut(out, mag, negative);
        return;
    }
    formatShaped(out, mag);
}

// The common places divide by constants, which is a multiplication instead of a division.
void Mask::formatShaped(char* out, std::uint64_t mag) const {
    const std::size_t width = text_.size();
    std::uint64_t whole, fraction;
    switch (decPlaces_) {
    case 0: whole = mag, fraction = 0; break;
    case 2: whole = mag / 100, fraction = mag % 100; break;
    default: whole = mag / pow10u(decPlaces_), fraction = mag % pow10u(decPlaces_); break;
    }
    const int digits = digitCount(whole);
    if (digits > intPlaces_) {
        std::fill_n(out, width, '*');
        return;
    }
    const int shown = std::max(digits, alwaysShown_);
    const auto shape = static_cast<std::size_t>(shown);
    if (starred_[shape]) {
        std::fill_n(out, width, '*');
        return;
    }
    copyShape(out, shapes_.data() + shape * width, width);
    // Most amounts fit 32 bits, whose divisions by constants are cheaper.
    if (whole <= UINT32_MAX) writeIntoCells(out, intCells_.data(), shape, static_cast<std::uint32_t>(whole));
    else writeIntoCells(out, intCells_.data(), shape, whole);
    if (decPlaces_ == 2) {  // cents, the most common decimals: one pair
        out[decCells_[0]] = DIGIT_PAIRS[2 * fraction + 1];
        out[decCells_[1]] = DIGIT_PAIRS[2 * fraction];
    } else {
        writeIntoCells(out, decCells_.data(), decCells_.size(), fraction);
    }
}

bool Mask::layOut(char* out, std::uint64_t mag, bool negative) const {
    const std::size_t width = text_.size();
    const auto scale = static_cast<std::uint64_t>(wide::pow10(decPlaces_));
    const std::uint64_t whole = mag / scale;
    const int shown = std::max(digitCount(whole), alwaysShown_);
    if (digitCount(whole) > intPlaces_) {
        std::fill_n(out, width, '*');
        return false;
    }
    char intDigits[20], decDigits[18];
    writeDigits(intDigits, shown, whole);
    writeDigits(decDigits, decPlaces_, mag % scale);

    std::copy(text_.begin(), text_.end(), out);
    int place = intPlaces_ - 1;  // of the next integer digit cell
    int decAt = 0;
    bool afterPoint = false, digitShownLeft = false;
    std::size_t anchor = width;  // where the first shown digit (or the point) stands
    std::size_t lastIntCell = width;
    for (std::size_t i = 0; i < width; ++i) {
        switch (cells_[i]) {
        case Kind::Digit:
        case Kind::ZeroDigit:
            if (afterPoint) {
                out[i] = decAt < decPlaces_ ? decDigits[decAt] : '0';
                ++decAt;
                break;
            }
            if (place < shown) {
                out[i] = intDigits[shown - 1 - place];
                if (!digitShownLeft) anchor = std::min(anchor, i);
                digitShownLeft = true;
            } else {
                out[i] = ' ';
            }
            --place;
            lastIntCell = i;
            break;
        case Kind::Point:
            afterPoint = true;
            anchor = std::min(anchor, i);
            break;
        case Kind::Comma:
            if (!digitShownLeft) out[i] = ' ';
            break;
        case Kind::FloatDollar:
        case Kind::FloatSign: out[i] = ' '; break;
        case Kind::TrailSign: out[i] = negative ? '-' : ' '; break;
        case Kind::Literal: break;
        }
    }
    if (anchor == width && lastIntCell < width) anchor = lastIntCell + 1;

    // A leading sign place, or a minus the mask has no place for, and the currency sign go
    // directly before the first digit shown, into the places left blank before it ("-$12.50").
    char floating[2];
    int count = 0;
    if (floatDollar_) floating[count++] = '$';
    if (negative && (floatSign_ || !hasSign_)) floating[count++] = '-';
    std::size_t pos = anchor;
    for (int f = 0; f < count; ++f) {
        for (;;) {
            if (pos == 0) {
                std::fill_n(out, width, '*');
                return false;
            }
            const Kind k = cells_[--pos];
            if (k != Kind::Literal && k != Kind::Point && k != Kind::TrailSign) break;
        }
        out[pos] = floating[f];
    }
    return true;
}

void Mask::formatDateInto(char* out, std::int32_t day) const {
    if (day == 0) {
        std::fill_n(out, text_.size(), ' ');
        return;
    }
    const dates::Ymd d = dates::fromDayNumber(day);
    if (d.year == 0) {
        std::fill_n(out, text_.size(), '*');
        return;
    }
    // Runs of digit places are month, day and year in that order; the year keeps as many of
    // its last digits as its run has places.
    if (twoDigitRuns_) {
        formatTwoDigitRuns(out, d.month, d.day, d.year % 100);
        return;
    }
    const int parts[3] = {d.month, d.day, d.year};
    if (datesShaped_) {
        std::uint64_t number = 0;  // within 64 bits: written straight through the shapes
        for (std::size_t run = 0; run < 3; ++run) {
            const std::uint64_t span = pow10u(dateRuns_[run]);
            const auto part = static_cast<std::uint64_t>(parts[run]);
            number = number * span + (span > part ? part : part % span);
        }
        formatShaped(out, number);
        return;
    }
    wide::Wide number = 0;
    for (std::size_t run = 0; run < dateRuns_.size(); ++run) {
        const wide::Wide span = wide::pow10(dateRuns_[run]);
        const int part = run < 3 ? parts[run] : 0;
        // A part that has more digits than its run keeps its last ones; most have room.
        number = number * span + (span > part ? part : part % static_cast<int>(span));
    }
    formatInto(out, Decimal(static_cast<long long>(number)));
}

// Month, day and year in runs of two places ("#0/00/00"): the digits are the parts' own, and
// as many are shown as the month has and the four after it, or the mask's zeros ask for.
void Mask::formatTwoDigitRuns(char* out, int month, int day, int year) const {
    const auto shape = static_cast<std::size_t>(std::max(month >= 10 ? 6 : 5, alwaysShown_));
    if (starred_[shape]) {
        std::fill_n(out, text_.size(), '*');
        return;
    }
    copyShape(out, shapes_.data() + shape * text_.size(), text_.size());
    const unsigned char* at = intCells_.data();  // from the units of the year
    const auto pair = [](int v) { return DIGIT_PAIRS.data() + 2 * v; };
    out[at[0]] = pair(year)[1];
    out[at[1]] = pair(year)[0];
    out[at[2]] = pair(day)[1];
    out[at[3]] = pair(day)[0];
    out[at[4]] = pair(month)[1];
    if (shape == 6) out[at[5]] = pair(month)[0];
}

std::string Mask::format(const Decimal& value, bool blankWhenZero) const {
    std::string out(text_.size(), ' ');
    formatInto(out.data(), value, blankWhenZero);
    return out;
}

std::string Mask::formatDate(std::int32_t day) const {
    std::string out(text_.size(), ' ');
    formatDateInto(out.data(), day);
    return out;
}

std::string Mask::formatWidened(const Decimal& value, bool blankWhenZero) const {
    std::string text;
    const Mask& mask = widenedFor(value, blankWhenZero, text);
    if (&mask != this && text.front() != '*') text.erase(0, text.find_first_not_of(' '));  // only what it needs
    return text;
}

const Mask& Mask::widenedFor(const Decimal& value, bool blankWhenZero, std::string& text) const {
    const auto stars = [&](const Mask& mask) {
        text.resize(mask.width());
        mask.formatInto(text.data(), value, blankWhenZero);
        return !text.empty() && text.front() == '*';
    };
    if (!stars(*this) || text_.find('*') != std::string::npos) return *this;
    const auto firstPlace = static_cast<std::size_t>(
        std::find_if(cells_.begin(), cells_.end(), [](Kind k) { return k == Kind::Digit || k == Kind::ZeroDigit; }) -
        cells_.begin());
    const bool separators = std::find(cells_.begin(), cells_.end(), Kind::Comma) != cells_.end();
    if (firstPlace == cells_.size() || intPlaces_ == 0) return *this;
    // One more place at a time: a minus or currency sign may need the room of a digit too.
    // The wider masks are kept once made: a report prints such an amount on many lines.
    for (std::size_t more = 0;; ++more) {
        if (more == wider_.size()) {
            std::string wider = more == 0 ? text_ : wider_.back().text_;
            const auto place = static_cast<std::size_t>(intPlaces_) + more;
            wider.insert(firstPlace, separators && place % 3 == 0 ? "#," : "#");
            wider_.emplace_back(wider);
        }
        if (more + 1 == 24 || !stars(wider_[more])) return wider_[more];
    }
}

std::string format(const Decimal& value, std::string_view mask, bool blankWhenZero) {
    return Mask(mask).format(value, blankWhenZero);
}

std::string formatWidened(const Decimal& value, std::string_view mask, bool blankWhenZero) {
    return Mask(mask).formatWidened(value, blankWhenZero);
}

std::string formatDate(std::int32_t day, std::string_view mask) { return Mask(mask).formatDate(day); }

std::optional<Decimal> parseNumber(std::string_view text) {
    std::string plain;
    bool negative = false;
    for (char c : text) {
        if (c == '$' || c == ',' || c == ' ') continue;
        if (c == '-') {
            if (negative) return std::nullopt;
            negative = true;
            continue;
        }
        plain += c;
    }
    if (plain.empty()) return Decimal{};
    auto d = Decimal::parse(plain);
    if (!d) return std::nullopt;
    return negative ? -*d : *d;
}

std::string phoneText(std::int64_t digits) {
    static const Mask phone("(000) 000-0000");
    if (digits < 0) return filled(14, '*');
    return phone.format(Decimal(static_cast<long long>(digits)), true);
}

std::int64_t phoneDigits(std::string_view text) {
    std::int64_t n = 0;
    int count = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || ++count > 18) continue;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string moneyText(std::int64_t dollars) {
    static const Mask money("$##,###,##0");
    return money.format(Decimal(static_cast<long long>(dollars)), true);
}

std::int64_t moneyDollars(std::string_view text) {
    auto d = parseNumber(text);
    return d ? d->unitsAt(0) : 0;
}

std::string zipText(std::int64_t zip) {
    static const Mask five("00000");
    return five.format(Decimal(static_cast<long long>(zip)), true);
}

std::string zipExtText(std::int64_t ext) {
    static const Mask four("0000");
    return four.format(Decimal(static_cast<long long>(ext)), true);
}

}  // namespace zor::masks
