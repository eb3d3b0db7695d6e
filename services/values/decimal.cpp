#include "services/values/decimal.hpp"

#include <algorithm>
#include <charconv>

#include "services/values/wide_math.hpp"

namespace zor {

using wide::Wide;

namespace {

constexpr int MAX_SCALE = Decimal::MAX_SCALE;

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

using wide::pow10u;  // every difference of two scales, and one place more

std::uint64_t magnitude(std::int64_t units) {
    return units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
}

// num / den rounded half up; den > 0. The quotient cannot pass 64 bits: for den == 1 the
// remainder is 0, otherwise it is at most half of num, plus one.
std::uint64_t roundDiv64(std::uint64_t num, std::uint64_t den) {
    const std::uint64_t q = num / den, r = num % den;
    return r >= den - r ? q + 1 : q;  // r >= den/2 without overflow
}

// a + b at the larger of their scales in 64 bits, the way two amounts of a record add; false
// when the aligned counts or their sum would not fit, and the wide path has to decide.
bool addIn64(std::int64_t a, int aScale, std::int64_t b, int bScale, std::int64_t& sum) {
    if (aScale < bScale && __builtin_mul_overflow(a, static_cast<std::int64_t>(pow10u(bScale - aScale)), &a))
        return false;
    if (bScale < aScale && __builtin_mul_overflow(b, static_cast<std::int64_t>(pow10u(aScale - bScale)), &b))
        return false;
    return !__builtin_add_overflow(a, b, &sum) && sum != INT64_MIN;
}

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

Decimal Decimal::outsideTheScales(std::int64_t units, int scale) {
    if (scale < 0) return narrow(Wide{units} * wide::pow10(std::min(-scale, 20)), 0);
    return narrow(Wide{units}, scale);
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

std::int64_t Decimal::unitsBelow(int places) const {
    places = std::max(places, 0);
    if (places >= scale_) return units_;
    // A count and a power of ten up to the largest scale always fit 64 bits, and so does the
    // rounded quotient (it is at least ten times smaller).
    const auto rounded = static_cast<std::int64_t>(roundDiv64(magnitude(units_), pow10u(scale() - places)));
    return units_ < 0 ? -rounded : rounded;
}

std::int64_t Decimal::unitsAt(int places) const {
    places = std::max(places, 0);
    if (places <= scale_) return unitsBelow(places);
    if (places - scale() > 19) return units_ == 0 ? 0 : wide::saturate64(Wide{units_} * wide::pow10(19));
    return wide::saturate64(alignedUnits(*this, places));
}

std::int64_t Decimal::whole() const { return static_cast<std::int64_t>(Wide{units_} / wide::pow10(scale())); }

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

Decimal Decimal::sumOf(const Decimal& a, std::int64_t bUnits, int bScale) {
    const int s = std::max(a.scale(), bScale);
    if (std::int64_t sum; addIn64(a.units_, a.scale(), bUnits, bScale, sum)) return Decimal(sum, s);
    return narrow(alignedUnits(a, s) + Wide{bUnits} * wide::pow10(s - bScale), s);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    return narrow(Wide{a.units()} * Wide{b.units()}, a.scale() + b.scale());
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.isZero()) return Decimal{};
    // units at scale s = a.units * 10^(s + b.scale - a.scale) / b.units; take the finest
    // scale first and give up places only when the quotient would not fit.
    const int finest = std::min(a.scale() + 10, MAX_SCALE);
    // Most quotients of amounts: the dividend at the finest scale still fits 64 bits, so one
    // 64-bit division gives the quotient and remainder the wide path would.
    if (const int shift = finest + b.scale() - a.scale(); shift >= 0 && shift <= 19) {
        std::uint64_t scaled;
        if (!__builtin_mul_overflow(magnitude(a.units()), pow10u(shift), &scaled)) {
            const std::uint64_t q = roundDiv64(scaled, magnitude(b.units()));
            if (q <= static_cast<std::uint64_t>(wide::MAX64)) {
                const auto units = static_cast<std::int64_t>(q);
                return Decimal::fromUnits(a.negative() != b.negative() ? -units : units, finest);
            }
        }
    }
    for (int s = finest;; --s) {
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
