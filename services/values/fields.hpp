#pragma once
// Typed fields laid out byte for byte in a record image (alignment 1, no padding):
// a record struct made of these is the record, and sizeof/offsetof are its layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "services/values/decimal.hpp"

namespace zor {

// Signed little-endian integers of 2 or 4 bytes.
template <class T>
struct IntField {
    unsigned char bytes[sizeof(T)];
    operator T() const {  // NOLINT: a field reads as its value
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
        return static_cast<T>(u);
    }
    IntField& operator=(T v) {
        using U = std::make_unsigned_t<T>;
        U u = static_cast<U>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
        return *this;
    }
    T value() const { return *this; }
};

// clang-format off
struct Short : IntField<std::int16_t> { using IntField::operator=; };
struct Long : IntField<std::int32_t> { using IntField::operator=; };
// clang-format on
// A day number (0 = no date).
struct DateField : IntField<std::int32_t> {
    using IntField::operator=;
};

// clang-format off
struct Byte {
    unsigned char bytes[1];
    operator std::uint8_t() const { return bytes[0]; }  // NOLINT
    Byte& operator=(std::uint8_t v) { bytes[0] = v; return *this; }
};
// clang-format on

// Blank-padded text of N characters (CP437 bytes, no terminator).
template <std::size_t N>
struct Text {
    char bytes[N];
    static constexpr std::size_t size = N;
    Text& operator=(std::string_view s) {
        std::size_t n = std::min(N, s.size());
        std::memcpy(bytes, s.data(), n);
        std::memset(bytes + n, ' ', N - n);
        return *this;
    }
    std::string_view view() const { return {bytes, N}; }
    std::string str() const { return std::string(bytes, N); }
    // Without the trailing blanks.
    std::string trimmed() const {
        std::size_t n = N;
        while (n > 0 && bytes[n - 1] == ' ') --n;
        return std::string(bytes, n);
    }
    bool blank() const {
        return std::all_of(bytes, bytes + N, [](char c) { return c == ' '; });
    }
    operator std::string() const { return str(); }  // NOLINT
    // Equal when the texts match once trailing blanks are dropped.
    bool operator==(std::string_view s) const {
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return trimmed() == s;
    }
};

// Formatted texts that keep a number in its display form.
// clang-format off
struct PhoneText : Text<14> { using Text::operator=; };
struct MoneyText : Text<11> { using Text::operator=; };
// clang-format on

// Packed decimal(N,P): N digits (P after the point) in (N + 2) / 2 bytes, two digits a byte,
// most significant first, the last nibble the sign (0xD negative, anything else positive).
// An all-zero image reads as 0. Storing rounds half up to P places; a value too large for N
// digits stores the largest value of its sign.
namespace detail {
constexpr int packedDigit(int nibble) { return nibble > 9 ? 9 : nibble; }
// The two digits of every byte of a packed image, as the number 0..99 they make.
struct PackedPairs {
    unsigned char value[256];
    constexpr PackedPairs() : value{} {
        for (int b = 0; b < 256; ++b) value[b] = static_cast<unsigned char>(packedDigit(b >> 4) * 10 + packedDigit(b & 0x0F));
    }
};
inline constexpr PackedPairs PACKED_PAIRS{};
}  // namespace detail

template <int N, int P>
struct Packed {
    static_assert(N > 0 && N <= 17 && P >= 0 && P <= N);
    static constexpr int digits = N;
    static constexpr int places = P;
    static constexpr std::size_t size = (N + 2) / 2;
    unsigned char bytes[size];

    // A nibble above 9 (a damaged image) reads as 9. Read a byte (two digits) a step: a
    // report reads several amounts of every record it walks.
    Decimal value() const {
        std::int64_t u = 0;
        for (std::size_t i = 0; i + 1 < size; ++i) u = u * 100 + detail::PACKED_PAIRS.value[bytes[i]];
        u = u * 10 + detail::packedDigit(bytes[size - 1] >> 4);
        if ((bytes[size - 1] & 0x0F) == 0x0D) u = -u;
        return Decimal::fromUnits(u, P);
    }
    operator Decimal() const { return value(); }  // NOLINT
    Packed& operator=(const Decimal& d) {
        std::int64_t u = d.unitsAt(P);
        bool neg = u < 0;
        std::int64_t mag = neg ? -u : u;
        std::int64_t limit = 1;
        for (int i = 0; i < N; ++i) limit *= 10;
        if (mag >= limit) mag = limit - 1;
        std::memset(bytes, 0, size);
        bytes[size - 1] = neg ? 0x0D : 0x0C;
        const int nibbles = static_cast<int>(size) * 2;
        for (int i = nibbles - 2; i >= 0; --i) {
            int digit = static_cast<int>(mag % 10);
            mag /= 10;
            if (i % 2 == 0) bytes[i / 2] = static_cast<unsigned char>(bytes[i / 2] | (digit << 4));
            else bytes[i / 2] = static_cast<unsigned char>(bytes[i / 2] | digit);
        }
        return *this;
    }
    Packed& operator=(int v) { return *this = Decimal(v); }
};

}  // namespace zor
