#pragma once
// 128-bit helpers behind Decimal: intermediate results are held wide and brought back to
// 64 bits with one rounding, half away from zero.
#include <cstdint>
#include <limits>
#include <string>

namespace zor::wide {

using Wide = __int128;

constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();

namespace detail {
struct Powers {
    Wide p[39];
    constexpr Powers() : p{} {
        p[0] = 1;
        for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
    }
};
inline constexpr Powers POWERS{};
}  // namespace detail

// 10^n for n in 0..38 (beyond, 10^38), from a table: scales are rarely known when the code
// is compiled.
constexpr Wide pow10(int n) { return detail::POWERS.p[n < 0 ? 0 : n > 38 ? 38 : n]; }
// 10^n for n in 0..19, the powers that fit 64 bits unsigned.
constexpr std::uint64_t pow10u(int n) { return static_cast<std::uint64_t>(pow10(n)); }

constexpr bool fits64(Wide v) { return v <= MAX64 && v >= -MAX64; }

// Values beyond 64 bits become the largest value of their sign.
constexpr std::int64_t saturate64(Wide v) {
    if (v > MAX64) return MAX64;
    if (v < -MAX64) return -MAX64;
    return static_cast<std::int64_t>(v);
}

// num / den rounded half away from zero; den > 0.
constexpr Wide roundDiv(Wide num, Wide den) {
    bool neg = num < 0;
    Wide mag = neg ? -num : num;
    Wide q = mag / den, r = mag % den;
    if (r >= den - r) ++q;  // r >= den/2 without overflow
    return neg ? -q : q;
}

// num * 10^places / den rounded half away from zero, by long division so that no
// intermediate exceeds 128 bits; *overflow is set when the quotient would. den != 0.
// Operands within 64 bits (every amount of a record) take one division in all instead of
// one per place: a 128-bit division is a library call, and a report divides for every
// record it prints.
constexpr Wide divideRounded(Wide num, Wide den, int places, bool* overflow) {
    bool neg = (num < 0) != (den < 0);
    Wide n = num < 0 ? -num : num, d = den < 0 ? -den : den;
    *overflow = false;
    constexpr Wide QUOTIENT_LIMIT = pow10(36);
    Wide q;
    bool roundUp;
    if (n <= static_cast<Wide>(UINT64_MAX) && d <= static_cast<Wide>(UINT64_MAX) && places <= 19) {
        // n * 10^places fits in 128 bits unsigned: one division gives the quotient and the
        // remainder the long division would; its quotient one place short is the last one it
        // tests against the limit.
        using Unsigned = unsigned __int128;
        const Unsigned scaled = static_cast<Unsigned>(n) * static_cast<Unsigned>(pow10(places));
        const Unsigned ud = static_cast<Unsigned>(d);
        const Unsigned uq = scaled / ud, ur = scaled % ud;
        if (places > 0 && uq / 10 > static_cast<Unsigned>(QUOTIENT_LIMIT)) {
            *overflow = true;
            return 0;
        }
        q = static_cast<Wide>(uq);
        roundUp = ur >= ud - ur;
    } else {
        Wide r = n % d;
        q = n / d;
        for (int i = 0; i < places; ++i) {
            if (q > QUOTIENT_LIMIT) {
                *overflow = true;
                return 0;
            }
            r *= 10;
            q = q * 10 + r / d;
            r %= d;
        }
        roundUp = r >= d - r;
    }
    if (roundUp) ++q;
    return neg ? -q : q;
}

inline std::string digitsOf(Wide mag) {
    if (mag == 0) return "0";
    std::string s;
    while (mag > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(mag % 10)));
        mag /= 10;
    }
    return s;
}

}  // namespace zor::wide
