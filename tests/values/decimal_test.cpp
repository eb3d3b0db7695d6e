#include "services/values/decimal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zor {
namespace {

Decimal D(const char* text) {
    auto d = Decimal::parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal{});
}

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();

// clang-format off
TEST(DecimalParse, AcceptsPlainNumbersOnly) {
    struct Case { const char* text; bool ok; std::int64_t units; int scale; };
    const Case cases[] = {
        {"123", true, 123, 0},        {"-12.5", true, -125, 1},     {"0.075", true, 75, 3},
        {" 7 ", true, 7, 0},          {"+4", true, 4, 0},           {".5", true, 5, 1},
        {"5.", true, 5, 0},           {"-0.00", true, 0, 2},        {"9223372036854775807", true, MAX, 0},
        {"", false, 0, 0},            {"-", false, 0, 0},           {".", false, 0, 0},
        {"1.2.3", false, 0, 0},       {"12a", false, 0, 0},         {"1 2", false, 0, 0},
        {"--1", false, 0, 0},         {"1,000", false, 0, 0},       {"$5", false, 0, 0},
        {"9223372036854775808", false, 0, 0},  // one past 64 bits
        {"99999999999999999999999999999999999999999", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto d = Decimal::parse(c.text);
        ASSERT_EQ(d.has_value(), c.ok) << '"' << c.text << '"';
        if (!c.ok) continue;
        EXPECT_EQ(d->units(), c.units) << c.text;
        EXPECT_EQ(d->scale(), c.scale) << c.text;
    }
}
// clang-format on

TEST(DecimalParse, RoundsPlacesBeyondEighteen) {
    EXPECT_EQ(D("0.1234567890123456785").toString(), "0.123456789012345679");
    EXPECT_EQ(D("0.1234567890123456784").toString(), "0.123456789012345678");
}

// clang-format off
TEST(DecimalText, KeepsScaleAndSign) {
    struct Case { std::int64_t units; int scale; const char* text; };
    const Case cases[] = {
        {0, 0, "0"}, {-1250, 2, "-12.50"}, {-5, 2, "-0.05"}, {7, 3, "0.007"}, {123, 0, "123"},
        {1, 18, "0.000000000000000001"}, {5, -2, "500"},
        {MAX, 18, "9.223372036854775807"}, {15, 19, "0.000000000000000002"}, {-15, 19, "-0.000000000000000002"},
        {-MAX, 0, "-9223372036854775807"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::fromUnits(c.units, c.scale).toString(), c.text);
}
// clang-format on

Decimal worked(char op, const Decimal& a, const Decimal& b) {
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
    }
}

// clang-format off
TEST(DecimalArithmetic, ExactAtTheLargerScale) {
    struct Case { char op; const char* a; const char* b; const char* result; };
    const Case cases[] = {
        {'+', "0.1", "0.2", "0.3"},         {'+', "1.5", "2.25", "3.75"},    {'+', "-1.005", "1", "-0.005"},
        {'-', "10", "0.01", "9.99"},        {'-', "1.10", "1.1", "0.00"},    {'-', "-3", "4.5", "-7.5"},
        {'*', "1250", "7333", "9166250"},   {'*', "1.5", "-1.5", "-2.25"},   {'*', "0.10", "0.10", "0.0100"},
        {'*', "999999999", "999999999", "999999998000000001"},
        {'*', "9999999.99", "9999999.99", "99999999800000.0001"},
        // too many places for 64 bits: the scale comes down, rounded half up once
        {'*', "12345678.123456789", "12345678.123456789", "152415768327999.5431"},
        // more than eighteen places: rounded half up to eighteen
        {'*', "0.0000000001", "0.0000000001", "0.000000000000000000"},
        {'*', "0.0000000005", "0.000000001", "0.000000000000000001"},
        {'/', "1", "3", "0.3333333333"},    {'/', "2.00", "3", "0.666666666667"},
        {'/', "-1", "3", "-0.3333333333"},  {'/', "9166250", "10000", "916.6250000000"},
        {'/', "1", "0.000000000000000003", "333333333333333333.3"},
        {'/', "5", "0", "0"},               {'/', "0", "0", "0"},            {'/', "-7.25", "0.00", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(worked(c.op, D(c.a), D(c.b)).toString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
}
// clang-format on

// Sums and quotients that fit 64 bits are worked out in 64 bits; one step past that the wide
// path gives up a place (rounded half up) or saturates, and the two must meet exactly.
// clang-format off
TEST(DecimalArithmetic, SixtyFourBitResultsMeetTheWidePathAtTheirLimit) {
    struct Case { char op; const char* a; const char* b; const char* result; };
    const Case cases[] = {
        // the largest count at two places, then one unit more: a place is given up
        {'+', "92233720368547758.06", "0.01", "92233720368547758.07"},
        {'+', "92233720368547758.07", "0.01", "92233720368547758.1"},
        {'-', "-92233720368547758.07", "0.01", "-92233720368547758.1"},
        {'-', "-92233720368547758.06", "0.01", "-92233720368547758.07"},
        {'-', "92233720368547758.07", "-0.01", "92233720368547758.1"},
        {'+', "-92233720368547758.07", "-0.01", "-92233720368547758.1"},
        {'+', "92233720368547758.07", "92233720368547758.07", "184467440737095516.1"},
        {'-', "92233720368547758.07", "-92233720368547758.07", "184467440737095516.1"},
        {'-', "-92233720368547758.07", "92233720368547758.07", "-184467440737095516.1"},
        // aligning the whole number to two places is what would not fit
        {'+', "92233720368547758", "0.07", "92233720368547758.07"},
        {'+', "100000000000000000", "0.05", "100000000000000000.1"},
        {'-', "0.05", "100000000000000000", "-100000000000000000.0"},
        {'+', "-2.5", "1.25", "-1.25"},     {'-', "0.05", "0.05", "0.00"},    {'+', "-0.05", "-0.050", "-0.100"},
        // ten more places than the dividend: 1844674407 * 10^10 still fits 64 bits unsigned
        {'/', "1844674407", "3", "614891469.0000000000"},
        {'/', "1844674408", "3", "614891469.3333333333"},
        // fits unsigned but not as a signed count: one place fewer
        {'/', "1000000001", "1", "1000000001.000000000"},
        {'/', "-1000000001", "1", "-1000000001.000000000"},
        // exact halves at the last place round away from zero, whatever the signs
        {'/', "1", "20000000000", "0.0000000001"},      {'/', "-1", "20000000000", "-0.0000000001"},
        {'/', "1", "-20000000000", "-0.0000000001"},    {'/', "1", "20000000001", "0.0000000000"},
        {'/', "-7", "2", "-3.5000000000"},  {'/', "-7", "-2", "3.5000000000"},
        {'/', "0.05", "10.00", "0.005000000000"},       {'/', "-0.00", "3", "0.000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(worked(c.op, D(c.a), D(c.b)).toString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
}
// clang-format on

TEST(DecimalArithmetic, BeyondSixtyFourBitsSaturatesInsteadOfWrapping) {
    Decimal big = Decimal::fromUnits(MAX, 0);
    EXPECT_EQ((big + 1).units(), MAX);
    EXPECT_EQ((-big - 1).units(), -MAX);
    EXPECT_EQ((big * 2).units(), MAX);
    EXPECT_EQ((big / D("0.001")).units(), MAX);
    EXPECT_EQ((-big / D("0.001")).units(), -MAX);
    // Mixed scales: the whole part wins over the places that no longer fit.
    Decimal r = Decimal::fromUnits(9'000'000'000'000'000'000, 0) + D("0.5");
    EXPECT_EQ(r.scale(), 0);
    EXPECT_EQ(r.units(), 9'000'000'000'000'000'001);
    // The most negative count is kept symmetric so that negation stays defined.
    EXPECT_EQ(Decimal::fromUnits(std::numeric_limits<std::int64_t>::min(), 0).units(), -MAX);
}

// clang-format off
TEST(DecimalRounding, HalfAwayFromZeroInOneStep) {
    struct Case { const char* value; int places; const char* result; std::int64_t whole; };
    const Case cases[] = {
        {"2.345", 2, "2.35", 2},   {"-2.345", 2, "-2.35", -2}, {"2.344", 2, "2.34", 2},
        {"916.625", 2, "916.63", 916}, {"0.5", 0, "1", 0},      {"-0.5", 0, "-1", 0},
        {"0.0449", 1, "0.0", 0},   {"9.995", 2, "10.00", 9},   {"1.5", 3, "1.5", 1},
        {"-7.9", 0, "-8", -7},     {"123", -1, "123", 123},
        // the largest count at the largest scale, to every number of places
        {"9.223372036854775807", 0, "9", 9},   {"-9.223372036854775807", 17, "-9.22337203685477581", -9},
        {"0.500000000000000000", 0, "1", 0},   {"-0.499999999999999999", 0, "0", 0},
        {"-922337203685477580.7", 0, "-922337203685477581", -922337203685477580},
    };
    for (const auto& c : cases) {
        Decimal d = D(c.value);
        EXPECT_EQ(d.rounded(c.places).toString(), c.result) << c.value << " to " << c.places;
        EXPECT_EQ(d.whole(), c.whole) << c.value;
    }
}
// clang-format on

TEST(DecimalRounding, UnitsAtAnyScale) {
    EXPECT_EQ(D("916.625").unitsAt(2), 91663);
    EXPECT_EQ(D("-916.625").unitsAt(2), -91663);
    EXPECT_EQ(D("12.5").unitsAt(3), 12500);
    EXPECT_EQ(D("5").unitsAt(0), 5);
    EXPECT_EQ(D("92233720368547758.07").unitsAt(4), MAX);  // would not fit: saturates
    EXPECT_EQ(D("-1").unitsAt(30), -MAX);
    EXPECT_EQ(Decimal{}.unitsAt(30), 0);
}

TEST(DecimalCompare, ByValueWhateverTheScale) {
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_EQ(D("0.000"), Decimal(0));
    EXPECT_NE(D("1.51"), D("1.5"));
    EXPECT_LT(D("-2"), D("-1.99"));
    EXPECT_LT(D("0.000000000000000001"), D("0.00000000000000001"));
    EXPECT_GT(Decimal::fromUnits(MAX, 0), Decimal::fromUnits(MAX, 1));
    EXPECT_TRUE(D("-0.01").negative());
    EXPECT_TRUE(D("0.00").isZero());
}

// clang-format off
TEST(DecimalFromDouble, TakesTheNumberAsWritten) {
    struct Case { double value; int places; const char* result; };
    const Case cases[] = {
        {916.625, 2, "916.63"}, {2.675, 2, "2.68"}, {1.005, 2, "1.01"}, {0.1 + 0.2, 2, "0.30"},
        {-2.675, 2, "-2.68"},   {12.5 * 10 * 10 / 437, 2, "2.86"},  {0.0, 2, "0"},
        {1e-30, 2, "0.00"},     {1250.0, 0, "1250"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::fromDouble(c.value).rounded(c.places).toString(), c.result) << c.value;
    EXPECT_TRUE(Decimal::fromDouble(std::nan("")).isZero());
    EXPECT_EQ(Decimal::fromDouble(1e300).units(), MAX);
    EXPECT_EQ(Decimal::fromDouble(-1e300).units(), -MAX);
}
// clang-format on

}  // namespace
}  // namespace zor
