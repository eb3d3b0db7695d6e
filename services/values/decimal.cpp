#include "services/values/decimal.hpp"

#include <algorithm>
#include <charconv>

#include "services/values/wide_math.hpp"

namespace zor {

using wide::Wide;

namespace {

constexpr int MAX_SCALE = 18;

// Brings a wide result back into 64 bits: gives up as few places as needed (one rounding,
// half up) to reach the maximum scale and fit; a value too large even at scale 0 saturates.
Decimal narrow(Wide units, int scale) {
    if (scale >= 0 && scale <= MAX_SCALE && wide::fits64(units))
        return Decimal::fromUnits(static_cast<std::int64_t>(units), scale);  // most sums: nothing to give up
    int drop = std::max(0, scale - MAX_SCALE);
    while (drop < scale && !wide::fits64(wide::roundDiv(units, wide::pow10(drop)))) ++drop;
    if (drop > 0) units = wide::roundDiv(units, wide::pow10(drop));
    return Decimal::fromUnits(wide::saturate64(units), scale - drop);
}

Wide alignedUnits(const Decimal& d, int scale) { return Wide{d.units()} * wide::pow10(scale - d.scale()); }

// An unsigned decimal text of any length (digits, at most one point), held wide. Places
// beyond the maximum scale are rounded away; tooLarge when the whole part passes 10^36.
struct Digits {
    Wide units = 0;
    int scale = 0;
    int typedPlaces = 0;
    bool tooLarge = false;
};

std::optional<Digits> readDigits(std::string_view s) {
    Digits d;
    bool point = false, anyDigit = false, roundUp = false;
    for (char c : s) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        anyDigit = true;
        if (point) ++d.typedPlaces;
        if (point && d.scale == MAX_SCALE) {
            if (d.typedPlaces == MAX_SCALE + 1) roundUp = c >= '5';
            continue;
        }
        if (d.units > wide::pow10(36)) {
            d.tooLarge = true;
            continue;
        }
        d.units = d.units * 10 + (c - '0');
        if (point) ++d.scale;
    }
    if (!anyDigit) return std::nullopt;
    if (roundUp) d.units += 1;
    return d;
}

}  // namespace

Decimal Decimal::fromUnits(std::int64_t units, int scale) {
    if (scale < 0) return narrow(Wide{units} * wide::pow10(std::min(-scale, 20)), 0);
    if (scale > MAX_SCALE) return narrow(Wide{units}, scale);
    Decimal d;
    // The most negative 64-bit count has no positive partner; keep values symmetric.
    d.units_ = wide::saturate64(units);
    d.scale_ = scale;
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    auto d = readDigits(text);
    if (!d || d->tooLarge || !wide::fits64(d->units)) return std::nullopt;
    return fromUnits(static_cast<std::int64_t>(negative ? -d->units : d->units), d->scale);
}

Decimal Decimal::fromDouble(double value) {
    if (!(value == value)) return Decimal{};  // NaN
    if (value > 9.3e18 || value < -9.3e18) return fromUnits(value > 0 ? wide::MAX64 : -wide::MAX64, 0);
    // The shortest text that reads back as the same double is the number the user meant:
    // 2.675 stays 2.675 rather than 2.67499999....
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc{}) return Decimal{};
    std::string_view s(buf, static_cast<std::size_t>(end - buf));
    bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    auto d = readDigits(s);
    if (!d) return Decimal{};
    return narrow(negative ? -d->units : d->units, d->scale);
}

Decimal Decimal::rounded(int places) const {
    places = std::max(places, 0);
    if (places >= scale_) return *this;
    return fromUnits(static_cast<std::int64_t>(wide::roundDiv(units_, wide::pow10(scale_ - places))), places);
}

std::int64_t Decimal::unitsAt(int places) const {
    places = std::max(places, 0);
    if (places <= scale_) return rounded(places).units_;
    if (places - scale_ > 19) return units_ == 0 ? 0 : wide::saturate64(Wide{units_} * wide::pow10(19));
    return wide::saturate64(alignedUnits(*this, places));
}

std::int64_t Decimal::whole() const { return static_cast<std::int64_t>(Wide{units_} / wide::pow10(scale_)); }

std::string Decimal::toString() const {
    Wide u = units_;
    bool neg = u < 0;
    std::string digits = wide::digitsOf(neg ? -u : u);
    if (scale_ > 0) {
        auto places = static_cast<std::size_t>(scale_);
        if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
        digits.insert(digits.size() - places, 1, '.');
    }
    return neg ? "-" + digits : digits;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    int s = std::max(a.scale(), b.scale());
    return narrow(alignedUnits(a, s) + alignedUnits(b, s), s);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    int s = std::max(a.scale(), b.scale());
    return narrow(alignedUnits(a, s) - alignedUnits(b, s), s);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    return narrow(Wide{a.units()} * Wide{b.units()}, a.scale() + b.scale());
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.isZero()) return Decimal{};
    // units at scale s = a.units * 10^(s + b.scale - a.scale) / b.units; take the finest
    // scale first and give up places only when the quotient would not fit.
    for (int s = std::min(a.scale() + 10, MAX_SCALE);; --s) {
        int shift = s + b.scale() - a.scale();
        bool overflow = false;
        Wide q = shift >= 0 ? wide::divideRounded(a.units(), b.units(), shift, &overflow)
                            : wide::divideRounded(a.units(), Wide{b.units()} * wide::pow10(-shift), 0, &overflow);
        if (!overflow && wide::fits64(q)) return Decimal::fromUnits(static_cast<std::int64_t>(q), s);
        if (s == 0) {
            bool negative = a.negative() != b.negative();
            return Decimal::fromUnits(negative ? -wide::MAX64 : wide::MAX64, 0);
        }
    }
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    int s = std::max(a.scale(), b.scale());
    return alignedUnits(a, s) <=> alignedUnits(b, s);
}

}  // namespace zor
