#pragma once
// Exact signed decimal numbers: a 64-bit count of units at a scale of 0..18 places.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor {

class Decimal {
public:
    static constexpr int MAX_SCALE = 18;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : units_(v), scale_(0) {}  // NOLINT: numbers mix freely with decimals
    // The most negative count has no positive partner, so it is kept one higher: negation
    // stays defined for every value.
    constexpr Decimal(long long v) : units_(v == INT64_MIN ? -INT64_MAX : v), scale_(0) {}  // NOLINT

    // units * 10^-scale, e.g. fromUnits(91663, 2) == 916.63
    static Decimal fromUnits(std::int64_t units, int scale) {
        // The most negative count is kept one higher, as in Decimal(long long).
        if (scale >= 0 && scale <= MAX_SCALE) return Decimal(units == INT64_MIN ? -INT64_MAX : units, scale);
        return outsideTheScales(units, scale);
    }
    // "123", "-12.5", "0.075", " 7 "; nullopt for anything else
    static std::optional<Decimal> parse(std::string_view text);
    // A floating-point result taken at its shortest decimal text (2.675 -> 2.675), so that a
    // later rounding half up works on the number the user sees; NaN gives 0.
    static Decimal fromDouble(double value);

    std::int64_t units() const { return units_; }
    int scale() const { return static_cast<int>(scale_); }

    // Rounded half away from zero ("half up") to the given places.
    Decimal rounded(int places) const {
        return places >= scale_ ? *this : Decimal(unitsBelow(places), places > 0 ? places : 0);
    }
    // Units at the given scale after rounding half up (rounded(p).units at scale p).
    std::int64_t unitsAt(int places) const;
    // Whole part, truncated toward zero.
    std::int64_t whole() const;
    bool isZero() const { return units_ == 0; }
    bool negative() const { return units_ < 0; }
    // Plain text: "-12.50" keeps the scale; no separators.
    std::string toString() const;

    // Amounts of one scale whose sum fits 64 bits (what a report adds for every record) add
    // here; others are aligned and, if need be, brought back to 64 bits.
    friend Decimal operator+(const Decimal& a, const Decimal& b) {
        std::int64_t sum;
        if (a.scale_ == b.scale_ && !__builtin_add_overflow(a.units_, b.units_, &sum) && sum != INT64_MIN)
            return Decimal(sum, a.scale());
        return sumOf(a, b.units_, b.scale());
    }
    friend Decimal operator-(const Decimal& a, const Decimal& b) {
        std::int64_t difference;
        if (a.scale_ == b.scale_ && !__builtin_sub_overflow(a.units_, b.units_, &difference) && difference != INT64_MIN)
            return Decimal(difference, a.scale());
        return sumOf(a, -b.units_, b.scale());  // a count is never the most negative one
    }
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // A division by zero gives 0; otherwise the quotient carries 10 more places
    // than the dividend (rounded half up there), enough for any later rounding.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal operator-() const { return fromUnits(-units_, scale()); }
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}  // both in range
    static Decimal outsideTheScales(std::int64_t units, int scale);
    // The units rounded to fewer places than the scale (none for a negative count); made here
    // and not returned as a Decimal, which the caller would store in halves and read whole.
    std::int64_t unitsBelow(int places) const;
    static Decimal sumOf(const Decimal& a, std::int64_t bUnits, int bScale);

    std::int64_t units_ = 0;
    // A whole word, though it is 0..18: a Decimal is copied as two words, and a scale stored in
    // half of one is read back as the whole, which waits until the store is done.
    std::int64_t scale_ = 0;
};

}  // namespace zor
