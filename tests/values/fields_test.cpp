#include "services/values/fields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace zor {
namespace {

Decimal D(const char* text) { return Decimal::parse(text).value_or(Decimal{}); }

template <class F>
std::vector<int> image(const F& f) {
    return std::vector<int>(std::begin(f.bytes), std::end(f.bytes));
}

// A record made of fields is its byte image: no padding anywhere.
struct Sample {
    Short code;
    Text<3> flag;
    Long date;
    Packed<9, 2> amount;
    Byte b;
};
static_assert(sizeof(Sample) == 2 + 3 + 4 + 5 + 1);
static_assert(alignof(Sample) == 1);
static_assert(sizeof(Packed<5, 0>) == 3 && sizeof(Packed<4, 2>) == 3 && sizeof(Packed<9, 2>) == 5);

TEST(PackedField, ByteImageIsTwoDigitsAByteThenTheSign) {
    Packed<5, 0> zip{};
    zip = 501;
    EXPECT_EQ(image(zip), (std::vector<int>{0x00, 0x50, 0x1C}));
    Packed<9, 2> amount{};
    amount = D("-1234567.89");
    EXPECT_EQ(image(amount), (std::vector<int>{0x12, 0x34, 0x56, 0x78, 0x9D}));
    Packed<4, 2> even{};  // an even digit count leaves a zero nibble in front
    even = D("12.34");
    EXPECT_EQ(image(even), (std::vector<int>{0x01, 0x23, 0x4C}));
}

// clang-format off
TEST(PackedField, StoresAndReadsBack) {
    struct Case { const char* stored; const char* read; };
    const Case cases[] = {
        {"0", "0.00"},        {"916.63", "916.63"},   {"-916.63", "-916.63"},   {"999999.99", "999999.99"},
        {"1.005", "1.01"},    {"-1.005", "-1.01"},    {"1.004", "1.00"},        {"-0.004", "0.00"},
        {"1234567.891", "1234567.89"},
        // too large for nine digits: the largest value of its sign
        {"10000000", "9999999.99"},   {"-10000000", "-9999999.99"},
        {"92233720368547758.07", "9999999.99"},
    };
    for (const auto& c : cases) {
        Packed<9, 2> p{};
        p = D(c.stored);
        EXPECT_EQ(p.value().toString(), c.read) << c.stored;
    }
}
// clang-format on

// An image written elsewhere may hold nibbles above 9 (each reads as 9) and any sign nibble
// (only 0xD is negative).
// clang-format off
TEST(PackedField, ReadsAnyImage) {
    struct Case { unsigned char bytes[5]; const char* read; };
    const Case cases[] = {
        {{0x12, 0x34, 0x56, 0x78, 0x9C}, "1234567.89"},  {{0x12, 0x34, 0x56, 0x78, 0x9D}, "-1234567.89"},
        {{0x00, 0x00, 0x00, 0x00, 0x0D}, "0.00"},        {{0x00, 0x00, 0x00, 0x00, 0x5B}, "0.05"},
        {{0xFA, 0xBC, 0xDE, 0x1F, 0x9D}, "-9999991.99"}, {{0x0A, 0xA0, 0x00, 0x00, 0x0F}, "990000.00"},
        {{0x99, 0x99, 0x99, 0x99, 0xFD}, "-9999999.99"}, {{0x00, 0x00, 0x00, 0x01, 0xF0}, "0.19"},
    };
    for (const auto& c : cases) {
        Packed<9, 2> p{};
        std::copy(std::begin(c.bytes), std::end(c.bytes), p.bytes);
        EXPECT_EQ(p.value().toString(), c.read) << c.read;
    }
    Packed<4, 2> even{};  // the zero nibble in front of an even digit count reads as a digit too
    even.bytes[0] = 0xF1, even.bytes[1] = 0x23, even.bytes[2] = 0x4D;
    EXPECT_EQ(even.value().toString(), "-912.34");
}
// clang-format on

TEST(PackedField, WholeNumbersAndEmptyImage) {
    Packed<5, 0> zip{};
    EXPECT_TRUE(zip.value().isZero());  // a cleared record reads as 0
    zip = 99999;
    EXPECT_EQ(zip.value(), Decimal(99999));
    zip = 123456;
    EXPECT_EQ(zip.value(), Decimal(99999));
    zip = -42;
    EXPECT_EQ(zip.value(), Decimal(-42));
    zip = D("2.5");
    EXPECT_EQ(zip.value(), Decimal(3));
    Packed<17, 0> widest{};
    widest = D("-99999999999999999");
    EXPECT_EQ(widest.value().toString(), "-99999999999999999");
}

TEST(IntFields, LittleEndianSigned) {
    Short s{};
    s = -2;
    EXPECT_EQ(image(s), (std::vector<int>{0xFE, 0xFF}));
    EXPECT_EQ(s.value(), -2);
    Long l{};
    l = 69035;
    EXPECT_EQ(image(l), (std::vector<int>{0xAB, 0x0D, 0x01, 0x00}));
    for (std::int32_t v :
         {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, std::numeric_limits<std::int32_t>::max()}) {
        l = v;
        EXPECT_EQ(static_cast<std::int32_t>(l), v);
    }
    for (std::int16_t v :
         {std::numeric_limits<std::int16_t>::min(), std::int16_t{-300}, std::numeric_limits<std::int16_t>::max()}) {
        s = v;
        EXPECT_EQ(static_cast<std::int16_t>(s), v);
    }
}

}  // namespace
}  // namespace zor
