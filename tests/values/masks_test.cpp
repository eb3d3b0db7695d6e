/*
 * Checks how decimals, dates, phone numbers, zip codes and dollar amounts are laid out in
 * fixed-width character masks, and how such texts are read back. Most number tests are tables
 * handed to check(), which formats each value and compares both the text and its width. Other
 * tests hold a Mask object directly, to write into a caller's buffer, to widen a field or to ask
 * for its places. The reading tests feed printed text to the parsers, so that formatting and
 * parsing have to agree.
 */
#include "services/values/masks.hpp"

#include <gtest/gtest.h>

#include "services/values/dates.hpp"

namespace zor::masks {
namespace {

// Text that does not parse turns into zero without failing the test here, so a mistyped value in a
// table shows up only as a wrong result.
Decimal D(const char* text) { return Decimal::parse(text).value_or(Decimal{}); }

// The shown text includes its padding, and blankWhenZero is judged on the value after rounding to
// the mask's places.
struct Case {
    const char* value;
    const char* mask;
    bool blankWhenZero;
    const char* shown;
};

void check(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        std::string got = format(D(c->value), c->mask, c->blankWhenZero);
        EXPECT_EQ(got, c->shown) << c->value << " in " << c->mask;
        // The result is as wide as its mask in each outcome, whether digits, blanks or asterisks,
        // so a screen column keeps its place.
        EXPECT_EQ(got.size(), std::string_view(c->mask).size()) << c->value << " in " << c->mask;
    }
}

// Unused places to the left turn blank together with their commas, and the currency sign moves up
// to the first digit. In a mask ten wide, 916.625 rounds to 916.63, takes seven characters with
// its sign and gets three blanks in front.
TEST(Mask, CurrencyFloatsToTheFirstDigit) {
    // clang-format off
    const Case cases[] = {
        {"5", "$##0.00", false, "  $5.00"},              {"0.5", "$##0.00", false, "  $0.50"},
        {"999.99", "$##0.00", false, "$999.99"},         {"916.625", "$##,##0.00", false, "   $916.63"},
        {"1000", "$##,##0.00", false, " $1,000.00"},     {"1187.5", "$##,##0.00", false, " $1,187.50"},
        {"99999.99", "$##,##0.00", false, "$99,999.99"}, {"150", "$###,##0.00", false, "    $150.00"},
        {"1234567.5", "$#,###,##0.00", false, "$1,234,567.50"},
        {"12", "$#,###,##0.00", false, "       $12.00"}, {"1.75", "$#0.00", false, " $1.75"},
        {"2.855", "$#0.00", false, " $2.86"},            {"1250", "$#,##0", false, "$1,250"},
        {"250", "$#,##0", false, "  $250"},              {"8", "$#,##0.00", false, "    $8.00"},
        {"0", "$##0.00", false, "  $0.00"},              {"0", "$0.00", false, "$0.00"},
        {"123456", "$###,##0.00", false, "$123,456.00"}, {"999999.99", "$###,##0.00", false, "$999,999.99"},
    };
    // clang-format on
    check(std::begin(cases), std::end(cases));
}

// The first 0 in the mask is where leading zeros start, and a # after it shows them too: 42 in 0##
// gives 042. A # after the decimal point also prints its digit, so 0.5 in #.## gives .50 behind
// one blank. With no integer place at all, 0.995 in .00 rounds up to 1.00 and no longer fits.
TEST(Mask, PlainNumbersAndSeparators) {
    // clang-format off
    const Case cases[] = {
        {"0", "####0", false, "    0"},     {"501", "####0", false, "  501"},    {"12345", "####0", false, "12345"},
        {"7", "#####0", false, "     7"},   {"1234", "#,##0", false, "1,234"},   {"999", "#,##0", false, "  999"},
        {"0", "#,##0", false, "    0"},     {"437", "###0", false, " 437"},      {"5", "#0", false, " 5"},
        {"10", "#0", false, "10"},          {"7500", "###,##0", false, "  7,500"},
        {"123456", "###,##0", false, "123,456"},                                  {"12.6", "#0", false, "13"},
        {"0.1", ".00", false, ".10"},       {"0.055", ".00", false, ".06"},      {"0", ".00", false, ".00"},
        {"0.995", ".00", false, "***"},     {"501", "00000", false, "00501"},    {"7", "0000", false, "0007"},
        {"0.5", "#.##", false, " .50"},     {"42", "0##", false, "042"},
    };
    // clang-format on
    check(std::begin(cases), std::end(cases));
}

// Whether a value fits is decided after rounding: 99.994 becomes 99.99 and fits two integer
// places, while 99.995 becomes 100.00 and fills the field with asterisks. The place of the
// currency sign is not lent to a digit.
TEST(Mask, TooManyIntegerDigitsFillWithAsterisks) {
    // clang-format off
    const Case cases[] = {
        {"100", "$#0.00", false, "******"},         {"99.995", "$#0.00", false, "******"},
        {"99.994", "$#0.00", false, "$99.99"},      {"1000", "$##0.00", false, "*******"},
        {"100000", "$##,##0.00", false, "**********"}, {"1000000", "###,##0", false, "*******"},
        {"1", ".00", false, "***"},                 {"100", "#0", false, "**"},
        {"123456", "00000", false, "*****"},        {"10000", "$#,##0", false, "******"},
    };
    // clang-format on
    check(std::begin(cases), std::end(cases));
}

// Every count of integer digits a mask can show, up to the first that no longer fits: the
// separators, the floating currency sign and the fixed zeros move with the digits.
TEST(Mask, EachCountOfDigitsShown) {
    // clang-format off
    const Case cases[] = {
        {"0.07", "$##,##0.00", false, "     $0.07"}, {"7.5", "$##,##0.00", false, "     $7.50"},
        {"75", "$##,##0.00", false, "    $75.00"},   {"750.01", "$##,##0.00", false, "   $750.01"},
        {"7500", "$##,##0.00", false, " $7,500.00"}, {"75000.99", "$##,##0.00", false, "$75,000.99"},
        {"750000", "$##,##0.00", false, "**********"},
        {"0", "$-###,##0.00", false, "       $0.00"}, {"9", "$-###,##0.00", false, "       $9.00"},
        {"99999.5", "$-###,##0.00", false, "  $99,999.50"}, {"999999", "$-###,##0.00", false, " $999,999.00"},
        {"0", "0##", false, "000"}, {"4", "0##", false, "004"}, {"45", "0##", false, "045"},
        {"456", "0##", false, "456"}, {"4567", "0##", false, "***"},
        {"0", "#,##0", false, "    0"}, {"12", "#,##0", false, "   12"}, {"123", "#,##0", false, "  123"},
        {"1234", "#,##0", false, "1,234"},
        {"0.25", "#.##", false, " .25"}, {"3.25", "#.##", false, "3.25"}, {"33.25", "#.##", false, "****"},
        {"1", "#0.00$", false, " 1.00$"}, {"12.5", "$#0.00", false, "$12.50"}, {"12.5", "$#0.00-", false, "$12.50 "},
        {"7", "## pcs", false, " 7 pcs"},
    };
    // clang-format on
    check(std::begin(cases), std::end(cases));
}

// Digits are counted from the bit length and written two at a time: each side of every power
// of ten, with an odd and an even count of digits, in the widest mask kept in shapes.
TEST(Mask, EverySideOfEachPowerOfTen) {
    const Mask wide("##################0");  // 19 places
    std::uint64_t power = 1;
    for (int digits = 1; digits <= 19; ++digits, power *= 10) {
        // The last value is the largest with this many digits: for a power of 100 it is 900 + 99 =
        // 999.
        for (const std::uint64_t v : {power - 1, power, power + 1, power * 9 + (power - 1)}) {
            // Decimal is built from a signed 64-bit number here, so larger values are left out.
            // With nineteen digits that drops 9,999,999,999,999,999,999 but keeps 10^18 and its
            // neighbours.
            if (v >= 10'000'000'000'000'000'000u || v > static_cast<std::uint64_t>(INT64_MAX)) continue;
            std::string shown = std::to_string(v);
            // No value left here has more than nineteen digits, the width of the mask, so the
            // unsigned subtraction cannot wrap.
            shown.insert(0, wide.width() - shown.size(), ' ');
            EXPECT_EQ(wide.format(Decimal(static_cast<long long>(v))), shown) << v;
        }
    }
    // clang-format off
    const Case cases[] = {
        {"999999999999.999", "###,###,###,##0.000", false, "999,999,999,999.999"},
        {"1000000000000", "###,###,###,##0.000", false, "*******************"},
        {"100000000000.001", "###,###,###,##0.000", false, "100,000,000,000.001"},
        {"9.99", "0.000", false, "9.990"},             {"0.007", "0.000", false, "0.007"},
        {"10.5", "0.000", false, "*****"},             {"1234567.8", "#,###,##0.0", false, "1,234,567.8"},
        // each side of what 32 bits hold
        {"4294967295.99", "#,###,###,##0.00", false, "4,294,967,295.99"},
        {"4294967296.01", "#,###,###,##0.00", false, "4,294,967,296.01"},
    };
    // clang-format on
    check(std::begin(cases), std::end(cases));
}

// A mask's characters are copied in words that overlap for the common widths: whatever the
// width, exactly the field's own characters are written.
TEST(Mask, EveryWidthWrittenInPlace) {
    for (std::size_t width = 1; width <= 24; ++width) {
        const Mask mask(std::string(width - 1, '#') + "0");
        for (const std::string value : {"0", "7", "12345678901234567", "-3"}) {
            // The minus takes up a character like a digit does: -3 needs a width of two and
            // becomes a single asterisk in a width of one.
            const std::string shown = value.size() <= width ? std::string(width - value.size(), ' ') + value
                                                            : std::string(width, '*');
            // The brackets catch a write outside the field, and a dot left over inside it shows a
            // character that was never written.
            std::string line = "[" + std::string(width, '.') + "]";
            mask.formatInto(line.data() + 1, D(value.c_str()));
            EXPECT_EQ(line, "[" + shown + "]") << width << ' ' << value;
        }
    }
}

// A value too wide for its mask gets as many places more as it needs, however many it needed
// before through the same mask; one that fits prints in the mask.
TEST(Mask, WidenedAgainAndAgainThroughOneMask) {
    const Mask order("#####0");
    const Mask amount("$-##,##0.00");
    const struct {
        // Held by reference so that the rows share the two masks above. The order of the rows
        // matters: 1000000 comes after a nine-digit number and must still take seven characters,
        // and 42 must fall back to the six of the mask.
        const Mask& mask;
        const char* value;
        const char* shown;
    } cases[] = {
        {order, "1234567", "1234567"},          {order, "123456789", "123456789"},
        {order, "1000000", "1000000"},          {order, "42", "    42"},
        {order, "12345678", "12345678"},        {amount, "-100599", "-$100,599.00"},
        {amount, "12345678", "$12,345,678.00"}, {amount, "100599", "$100,599.00"},
        {amount, "-5", "     -$5.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mask.formatWidened(D(c.value)), c.shown) << c.value;
}

// A value counts as zero if it would print as zero: 0.004 at two places leaves the field blank,
// while 0.005 rounds up and shows $0.01. Blanking also removes fixed characters such as the
// slashes.
TEST(Mask, BlankWhenZeroAsShown) {
    const Case cases[] = {
        {"0", "$##,##0.00", true, "          "}, {"0.004", "$##0.00", true, "       "},
        {"0.005", "$##0.00", true, "  $0.01"},   {"0", "#0/00/00", true, "        "},
        {"0", "####0", true, "     "},           {"-0.001", "$-##,##0.00", true, "           "},
        {"0", "$##0.00", false, "  $0.00"},
    };
    check(std::begin(cases), std::end(cases));
}

// The sign too is taken after rounding, so -0.004 prints as a plain $0.00. In a mask without a
// sign place the minus needs a free character in front: -1000 just fits the ten of $##,##0.00, but
// -999.99 would need eight where $##0.00 has seven.
TEST(Mask, SignPositions) {
    const Case cases[] = {
        // sign place after the currency sign: the minus floats with it, before the '$'
        {"-12.5", "$-##,##0.00", false, "    -$12.50"},
        {"12.5", "$-##,##0.00", false, "     $12.50"},
        {"-12345.67", "$-##,##0.00", false, "-$12,345.67"},
        {"12345.67", "$-##,##0.00", false, " $12,345.67"},
        {"-150", "$-###,##0.00", false, "    -$150.00"},
        {"-0.004", "$-##,##0.00", false, "      $0.00"},
        {"-5", "-##0", false, "  -5"},
        {"-123", "-##0", false, "-123"},
        // a sign place after the digits stays at the end
        {"-1234.5", "##,###.##-", false, " 1,234.50-"},
        {"1234.5", "##,###.##-", false, " 1,234.50 "},
        {"-5", "$##0.00-", false, "  $5.00-"},
        // no sign place: a minus goes before the digits when there is room
        {"-5", "$##0.00", false, " -$5.00"},
        {"-1000", "$##,##0.00", false, "-$1,000.00"},
        {"-999.99", "$##0.00", false, "*******"},
        {"-0.1", ".00", false, "***"},
        {"-7", "####0", false, "   -7"},
    };
    check(std::begin(cases), std::end(cases));
}

// Brackets, blanks and dashes between digits stay put and use up no digits. The last row asks for
// twenty decimals, more than the eighteen a Decimal carries, and the rest are filled with zeros.
TEST(Mask, OtherCharactersStandAsTheyAre) {
    const Case cases[] = {
        {"5155551212", "(000) 000-0000", false, "(515) 555-1212"},
        {"8005550100", "(000) 000-0000", false, "(800) 555-0100"},
        {"0", "(000) 000-0000", true, "              "},
        {"12", "## pcs", false, "12 pcs"},
        {"1.5", "0.00000000000000000000", false, "1.50000000000000000000"},
    };
    check(std::begin(cases), std::end(cases));
}

// The places an entry field takes and the decimals a printed amount keeps come from the same
// reading of the mask as its formatting.
// clang-format off
TEST(Mask, PlacesAndSignAsFormatted) {
    // Integer places count each # and 0 before the decimal point, whatever stands between them, so
    // the phone mask has ten. Its dash lies among the digits and is no sign place; a sign place
    // comes before the first digit or after the last.
    struct PlacesCase { const char* mask; int intPlaces, decPlaces; bool sign; };
    const PlacesCase cases[] = {
        {"$-##,##0.00", 5, 2, true}, {"##,###.##-", 5, 2, true}, {"-##0", 3, 0, true},
        {".00", 0, 2, false},        {"(000) 000-0000", 10, 0, false}, {"#0/00/00", 6, 0, false},
        {"0.00000000000000000000", 1, 18, false}, {"$#,##0", 4, 0, false},
    };
    for (const auto& c : cases) {
        const Mask m(c.mask);
        EXPECT_EQ(m.intPlaces(), c.intPlaces) << c.mask;
        EXPECT_EQ(m.decPlaces(), c.decPlaces) << c.mask;
        EXPECT_EQ(m.hasSign(), c.sign) << c.mask;
        EXPECT_EQ(m.width(), std::string_view(c.mask).size()) << c.mask;
    }
    // Written in place: exactly its width, nothing around it touched.
    char line[] = "[..........]";
    // The text with its minus is exactly ten characters, so it replaces all the dots and must
    // leave both brackets alone.
    Mask("$##,##0.00").formatInto(line + 1, D("-1187.5"));
    EXPECT_STREQ(line, "[-$1,187.50]");
}
// clang-format on

// clang-format off
TEST(MaskDate, MonthDayYear) {
    struct DateCase { int y, m, d; const char* mask; const char* shown; };
    const DateCase cases[] = {
        {1991, 5, 1, "#0/00/00", " 5/01/91"},  {2025, 12, 31, "#0/00/00", "12/31/25"},
        {2000, 1, 9, "#0/00/00", " 1/09/00"},  {1801, 1, 1, "#0/00/00", " 1/01/01"},
        {2099, 12, 31, "00/00/0000", "12/31/2099"}, {1991, 5, 1, "00-00-00", "05-01-91"},
    };
    // A two-digit year place drops the century, so 1801 and 2001 would both print as 01.
    for (const auto& c : cases) {
        std::int32_t day = *dates::dayNumber(c.y, c.m, c.d);
        EXPECT_EQ(formatDate(day, c.mask), c.shown) << c.y << '-' << c.m << '-' << c.d;
    }
    EXPECT_EQ(formatDate(*dates::dayNumber(1991, 5, 1)), " 5/01/91");
    // Day 0 means no date and prints as blanks, while a number without a date, such as 109212, one
    // past 31 December 2099, fills the field with asterisks.
    EXPECT_EQ(formatDate(0), "        ");
    EXPECT_EQ(formatDate(109212), "********");  // not a date this system can hold
    EXPECT_EQ(formatDate(-3), "********");
}
// clang-format on

// clang-format off
TEST(FormattedText, PhoneInFourteen) {
    // A seven-digit number is padded on the left, which gives it the area code 000. Eleven digits
    // or a negative number cannot be shown.
    struct PhoneCase { std::int64_t digits; const char* text; };
    const PhoneCase cases[] = {
        {5155551212, "(515) 555-1212"}, {5551212, "(000) 555-1212"}, {0, "              "},
        {12345678901, "**************"}, {-5, "**************"},
    };
    for (const auto& c : cases) EXPECT_EQ(phoneText(c.digits), c.text) << c.digits;
    EXPECT_EQ(phoneDigits("(515) 555-1212"), 5155551212);
    EXPECT_EQ(phoneDigits("              "), 0);
    EXPECT_EQ(phoneDigits("515-555-1212"), 5155551212);
    EXPECT_EQ(phoneDigits(phoneText(8005550100)), 8005550100);
}
// clang-format on

TEST(TypedNumber, PrintedAmountsReadBackAsShown) {
    for (const char* mask : {"$##,##0.00", "$-###,##0.00", ".00", "$#,##0", "##,###.##-"}) {
        for (const char* value : {"0.1", "-0.126", "916.625", "-1187.5", "1250"}) {
            std::string shown = format(D(value), mask);
            // Asterisks hold no amount to read back. This skips -1187.5 in $#,##0, for instance,
            // since -$1,188 needs seven characters and the mask has six.
            if (shown.find('*') != std::string::npos) continue;
            auto back = parseNumber(shown);
            ASSERT_TRUE(back.has_value()) << shown;
            int places = std::string_view(mask).find('.') == std::string_view::npos ? 0 : 2;
            // The comparison is with the rounded value, because the digits beyond the mask's
            // places were lost in printing.
            EXPECT_EQ(*back, D(value).rounded(places)) << value << " in " << mask << " shown as " << shown;
        }
    }
}

// clang-format off
TEST(FormattedText, MoneyInElevenWithoutCents) {
    // Eleven characters hold at most $99,999,999, so one dollar more gives asterisks.
    struct MoneyCase { std::int64_t dollars; const char* text; };
    const MoneyCase cases[] = {
        {1250000, " $1,250,000"}, {99999999, "$99,999,999"}, {5, "         $5"}, {1000, "     $1,000"},
        {0, "           "},       {100000000, "***********"}, {-250, "      -$250"},
    };
    for (const auto& c : cases) EXPECT_EQ(moneyText(c.dollars), c.text) << c.dollars;
    EXPECT_EQ(moneyDollars(" $1,250,000"), 1250000);
    EXPECT_EQ(moneyDollars("           "), 0);
    EXPECT_EQ(moneyDollars("-$250"), -250);
    EXPECT_EQ(moneyDollars("$12.50"), 13);  // no cents kept: rounded half up
    // An overflowed field reads as 0, the same as a blank one, although parseNumber refuses
    // asterisks.
    EXPECT_EQ(moneyDollars("***********"), 0);
    EXPECT_EQ(moneyDollars(moneyText(99999999)), 99999999);
}
// clang-format on

TEST(FormattedText, ZipAndExtensionKeepLeadingZeros) {
    // Zero means that no code was given and prints as blanks, so 00000 is never shown.
    EXPECT_EQ(zipText(501), "00501");
    EXPECT_EQ(zipText(50309), "50309");
    EXPECT_EQ(zipText(0), "     ");
    EXPECT_EQ(zipExtText(7), "0007");
    EXPECT_EQ(zipExtText(0), "    ");
    EXPECT_EQ(zipText(123456), "*****");
}

// clang-format off
TEST(TypedNumber, DropsCurrencyAndSeparators) {
    // A blank entry is the number 0, while nullopt marks text that is refused. One minus is
    // accepted, before or after the digits.
    struct NumberCase { const char* text; std::optional<const char*> value; };
    const NumberCase cases[] = {
        {" $1,234.50", "1234.50"}, {"  -12.5", "-12.5"}, {"12.50-", "-12.50"}, {"-$5.00", "-5.00"},
        {"", "0"},                 {"     ", "0"},       {"12a", std::nullopt}, {"--5", std::nullopt},
        {"1.2.3", std::nullopt},   {"***", std::nullopt},
        // printed texts read back as the amounts they show
        {"    -$12.50", "-12.50"}, {".06", "0.06"},     {" 1,234.50-", "-1234.50"},
    };
    for (const auto& c : cases) {
        auto got = parseNumber(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (got) {
            // Comparing the text and not the value also checks the number of decimals: 12.5 and
            // 12.50 are equal as Decimals but differ here.
            EXPECT_EQ(got->toString(), *c.value) << c.text;
        }
    }
}
// clang-format on

}  // namespace
}  // namespace zor::masks
