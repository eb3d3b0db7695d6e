#include "services/values/masks.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/values/dates.hpp"
#include "services/values/wide_math.hpp"

namespace zor::masks {

namespace {

enum class Kind { Digit, ZeroDigit, Point, Comma, FloatDollar, FloatSign, TrailSign, Literal };

struct Cell {
    Kind kind;
    char ch;
};

bool isDigitKind(Kind k) { return k == Kind::Digit || k == Kind::ZeroDigit; }

// A mask read once into cells. '$' and '-' before the first digit float to the digits;
// a '-' after the last digit is a fixed sign position; a '-' between digits, as in a
// phone mask, is an ordinary character.
struct Picture {
    std::vector<Cell> cells;
    int intPlaces = 0;
    int decPlaces = 0;
    bool hasSign = false;
    bool floatDollar = false;
    bool floatSign = false;

    explicit Picture(std::string_view mask) {
        auto isPlace = [](char c) { return c == '#' || c == '0' || c == '.'; };
        std::size_t first = mask.size(), last = 0;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (isPlace(mask[i])) {
                first = std::min(first, i);
                last = i;
            }
        }
        bool afterPoint = false;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            char c = mask[i];
            Kind k = Kind::Literal;
            if (c == '#' || c == '0') {
                k = c == '0' ? Kind::ZeroDigit : Kind::Digit;
                ++(afterPoint ? decPlaces : intPlaces);
            } else if (c == '.' && !afterPoint) {
                k = Kind::Point;
                afterPoint = true;
            } else if (c == ',' && !afterPoint && i > first && i < last) {
                k = Kind::Comma;
            } else if (c == '$' && i < first) {
                k = Kind::FloatDollar;
                floatDollar = true;
            } else if (c == '-' && (i < first || (i > last && first < mask.size()))) {
                k = i < first ? Kind::FloatSign : Kind::TrailSign;
                floatSign = floatSign || i < first;
                hasSign = true;
            }
            cells.push_back({k, c});
        }
        // More places than 64 bits hold are never shown; keep the arithmetic within them.
        decPlaces = std::min(decPlaces, 18);
    }
};

// Reports put the same few masks through millions of values: read each mask once.
struct MaskHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

const Picture& pictureOf(std::string_view mask) {
    thread_local std::unordered_map<std::string, Picture, MaskHash, std::equal_to<>> cache;
    auto it = cache.find(mask);
    if (it == cache.end()) {
        if (cache.size() >= 256) cache.clear();  // masks are declared data; this only bounds misuse
        it = cache.emplace(std::string(mask), Picture(mask)).first;
    }
    return it->second;
}

// Decimal digits of n, most significant first; "" for 0.
std::string digitsOf(std::uint64_t n) {
    char buf[20];
    char* p = buf + sizeof buf;
    while (n > 0) {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return std::string(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

std::string filled(std::size_t n, char c) { return std::string(n, c); }

}  // namespace

std::string format(const Decimal& value, std::string_view mask, bool blankWhenZero) {
    const Picture& pic = pictureOf(mask);
    const std::int64_t units = value.unitsAt(pic.decPlaces);
    const bool negative = units < 0;
    const auto mag = static_cast<std::uint64_t>(negative ? -units : units);  // units are never INT64_MIN
    if (mag == 0 && blankWhenZero) return filled(mask.size(), ' ');

    const auto scale = static_cast<std::uint64_t>(wide::pow10(pic.decPlaces));
    std::string intDigits = digitsOf(mag / scale);
    std::string decDigits = digitsOf(mag % scale);
    decDigits.insert(0, static_cast<std::size_t>(pic.decPlaces) - decDigits.size(), '0');
    if (intDigits.size() > static_cast<std::size_t>(pic.intPlaces)) return filled(mask.size(), '*');

    // Integer places are counted from the right (0 = units). Every place right of the
    // leftmost significant digit or '0' is shown.
    int shown = static_cast<int>(intDigits.size());
    for (int place = pic.intPlaces - 1; const Cell& cell : pic.cells) {
        if (place < 0) break;
        if (!isDigitKind(cell.kind)) continue;
        if (cell.kind == Kind::ZeroDigit) shown = std::max(shown, place + 1);
        --place;
    }
    intDigits.insert(0, static_cast<std::size_t>(shown) - intDigits.size(), '0');

    std::string out(mask);
    std::string freeCell(out.size(), 0);  // a string: no allocation for masks of usual length
    int k = pic.intPlaces - 1;  // place of the next integer digit cell
    std::size_t decAt = 0;
    bool afterPoint = false, digitShownLeft = false;
    std::size_t anchor = out.size();  // where the first shown digit (or the point) stands
    std::size_t lastIntCell = out.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Cell& c = pic.cells[i];
        switch (c.kind) {
        case Kind::Digit:
        case Kind::ZeroDigit:
            if (afterPoint) {
                out[i] = decAt < decDigits.size() ? decDigits[decAt] : '0';
                ++decAt;
            } else if (k < shown) {
                out[i] = intDigits[static_cast<std::size_t>(shown - 1 - k)];
                if (!digitShownLeft) anchor = std::min(anchor, i);
                digitShownLeft = true;
                --k;
                lastIntCell = i;
            } else {
                out[i] = ' ';
                freeCell[i] = 1;
                --k;
                lastIntCell = i;
            }
            break;
        case Kind::Point:
            afterPoint = true;
            anchor = std::min(anchor, i);
            break;
        case Kind::Comma:
            if (!digitShownLeft) {
                out[i] = ' ';
                freeCell[i] = 1;
            }
            break;
        case Kind::FloatDollar:
        case Kind::FloatSign:
            out[i] = ' ';
            freeCell[i] = 1;
            break;
        case Kind::TrailSign:
            out[i] = negative ? '-' : ' ';
            break;
        case Kind::Literal:
            break;
        }
    }
    if (anchor == out.size() && lastIntCell < out.size()) anchor = lastIntCell + 1;

    // A leading sign place, or a minus the mask has no place for, and the currency sign go
    // directly before the first digit shown, into places left blank ("-$12.50").
    std::string floating;
    if (negative && (pic.floatSign || !pic.hasSign)) floating += '-';
    if (pic.floatDollar) floating += '$';
    std::size_t pos = anchor;
    for (auto it = floating.rbegin(); it != floating.rend(); ++it) {
        do {
            if (pos == 0) return filled(mask.size(), '*');
            --pos;
        } while (!freeCell[pos]);
        out[pos] = *it;
    }
    return out;
}

std::string formatWidened(const Decimal& value, std::string_view mask, bool blankWhenZero) {
    std::string text = format(value, mask, blankWhenZero);
    if (text.empty() || text.front() != '*' || mask.find('*') != std::string_view::npos) return text;
    const Picture& pic = pictureOf(mask);
    std::size_t firstPlace = mask.size();
    bool separators = false;
    for (std::size_t i = 0; i < pic.cells.size(); ++i) {
        if (isDigitKind(pic.cells[i].kind)) firstPlace = std::min(firstPlace, i);
        if (pic.cells[i].kind == Kind::Comma) separators = true;
    }
    if (firstPlace == mask.size() || pic.intPlaces == 0) return text;
    // One more place at a time: a minus or currency sign may need the room of a digit too.
    std::string wider(mask);
    for (int place = pic.intPlaces; place < pic.intPlaces + 24 && text.front() == '*'; ++place) {
        wider.insert(firstPlace, separators && place % 3 == 0 ? "#," : "#");
        text = format(value, wider, blankWhenZero);
    }
    if (text.front() != '*') text.erase(0, text.find_first_not_of(' '));  // only what it needs
    return text;
}

std::string formatDate(std::int32_t day, std::string_view mask) {
    if (day == 0) return filled(mask.size(), ' ');
    dates::Ymd d = dates::fromDayNumber(day);
    if (d.year == 0) return filled(mask.size(), '*');
    // Runs of digit places are month, day and year in that order; the year keeps as many of
    // its last digits as its run has places. Worked out in one pass: a report formats a date
    // for every line it prints.
    const int parts[3] = {d.month, d.day, d.year};
    wide::Wide number = 0;
    std::size_t run = 0;  // runs ended so far
    int places = 0;       // of the run going on
    auto endRun = [&] {
        const wide::Wide span = wide::pow10(places);
        number = number * span + (run < 3 ? parts[run] : 0) % span;
        ++run;
        places = 0;
    };
    for (char c : mask) {
        if (c == '#' || c == '0') ++places;
        else if (places > 0) endRun();
    }
    if (places > 0) endRun();
    return format(Decimal(static_cast<long long>(number)), mask);
}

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
    if (digits < 0) return filled(14, '*');
    return format(Decimal(static_cast<long long>(digits)), "(000) 000-0000", true);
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
    return format(Decimal(static_cast<long long>(dollars)), "$##,###,##0", true);
}

std::int64_t moneyDollars(std::string_view text) {
    auto d = parseNumber(text);
    return d ? d->unitsAt(0) : 0;
}

std::string zipText(std::int64_t zip) { return format(Decimal(static_cast<long long>(zip)), "00000", true); }

std::string zipExtText(std::int64_t ext) { return format(Decimal(static_cast<long long>(ext)), "0000", true); }

}  // namespace zor::masks
