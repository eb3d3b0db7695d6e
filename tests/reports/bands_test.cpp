#include "reports/bands.hpp"
#include "services/values/dates.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zor::reports {
namespace {

TEST(Band, FieldsPrintThroughTheirMasksAtTheirColumns) {
    Decimal amount = Decimal::fromUnits(500, 2);
    Decimal nothing;
    Long pronum;
    pronum = 4711;
    DateField billDate;
    billDate = *dates::dayNumber(1991, 5, 1);
    Text<25> name;
    name = "MIDWEST FREIGHT LINES OF IOWA";
    std::string city = "AMES";

    struct Case {
        Field field;
        std::string printed;  // the band's one line, without its line end
    };
    const Case cases[] = {
        {constant(1, 8, "TL"), "       TL"},
        {rule(1, 3, 5), "  -----"},
        {number(1, 1, amount, "$##0.00"), "  $5.00"},
        {number(1, 1, nothing, "$##0.00", Zero::Blank), "       "},
        {number(1, 1, nothing, "$##0.00"), "  $0.00"},
        {number(1, 2, pronum, "#####0"), "   4711"},
        {date(1, 1, billDate), " 5/01/91"},
        {date(1, 1, [] { return 0; }), "        "},
        {text(1, 1, name, 10), "MIDWEST FR"},
        {text(1, 3, city, 6), "  AMES  "},
        {text(
             1, 1, [] { return std::string("GETTER"); }, 3),
         "GET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        Band band{1, {c.field}};
        EXPECT_EQ(band.render(), c.printed + "\r\n");
    }
}

// An amount too wide for its mask takes blank columns on its left, one blank kept before it;
// without that room it prints asterisks. Amounts that fit print as they always did.
TEST(Band, AnAmountTooWideForItsMaskExtendsLeftOverBlankColumns) {
    struct Case {
        const char* what;
        Decimal amount;
        std::vector<Field> others;  // what else stands on the line
        int column;                 // of the amount, mask $##,##0.00
        std::string printed;
    };
    const Decimal wide = Decimal::fromUnits(10059900, 2);  // 100,599.00
    const Case cases[] = {
        {"fits", Decimal::fromUnits(9999999, 2), {constant(1, 1, "TOTAL")}, 11, "TOTAL     $99,999.99"},
        {"one digit more", wide, {constant(1, 1, "TOTAL")}, 11, "TOTAL    $100,599.00"},
        {"a blank kept before it", wide, {constant(1, 1, "TOTAL --")}, 11, "TOTAL -- $100,599.00"},
        {"no blank left before it", wide, {constant(1, 1, "TOTAL ---")}, 11, "TOTAL --- **********"},
        {"a separator more", Decimal(12345678), {constant(1, 1, "T")}, 11, "T     $12,345,678.00"},
        {"negative", -wide, {constant(1, 1, "TOTAL")}, 11, "TOTAL   -$100,599.00"},
        {"a field on its right stays", wide, {constant(1, 21, "NEXT")}, 11, "         $100,599.00NEXT"},
        {"no room at the line start", wide, {}, 2, " **********"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Band band{1, c.others};
        band.fields.push_back(number(1, c.column, c.amount, "$##,##0.00"));
        EXPECT_EQ(band.render(), c.printed + "\r\n");
    }
    // The amount with a sign place in its mask, as the revenue report prints gross revenue.
    Decimal gross = wide;
    Band revenue{1, {constant(1, 1, "3/06/24"), number(1, 11, gross, "$-##,##0.00"), constant(1, 23, "NEXT")}};
    EXPECT_EQ(revenue.render(), "3/06/24   $100,599.00 NEXT\r\n");
    gross = -wide;
    EXPECT_EQ(revenue.render(), "3/06/24  -$100,599.00 NEXT\r\n");
}

// A date field keeps the texts of the days it printed, by day number: days 1024 apart share a
// place there, and each must still print its own text, in any order and again.
TEST(Band, ADateFieldPrintsEachDaysOwnTextWhateverItPrintedBefore) {
    const std::int32_t may1991 = *dates::dayNumber(1991, 5, 1);
    const std::int32_t last = *dates::dayNumber(2099, 12, 31);
    const std::int32_t days[] = {may1991, may1991 + 1024, may1991 - 1024, 1024,     0,     2048,   -1,
                                 1023,    may1991 + 1,    last,           last + 1, -1025, may1991};
    for (const char* mask : {"#0/00/00", "00-00-00", "#0/00/0000", "00 / 00 / 0000", "000000", "00"}) {
        SCOPED_TRACE(mask);
        DateField day;
        Band band{1, {date(1, 1, day, mask)}};
        for (int pass = 0; pass < 2; ++pass)
            for (const std::int32_t d : days) {
                day = d;
                EXPECT_EQ(band.render(), masks::formatDate(d, mask) + "\r\n") << "day " << d << ", pass " << pass;
            }
    }
}

TEST(Band, PrintsWhatItsVariablesHoldWhenItPrints) {
    Decimal total;
    Band band{1, {constant(1, 1, "TOTAL"), number(1, 7, total, "##0")}};
    EXPECT_EQ(band.render(), "TOTAL   0\r\n");
    total += 42;
    EXPECT_EQ(band.render(), "TOTAL  42\r\n");
}

// A band is laid out at its first print; a field moved or added later prints at its new
// place, whichever field it is.
TEST(Band, AFieldMovedAfterThePrintPrintsAtItsNewPlace) {
    Band band{2, {constant(1, 1, "A"), constant(1, 3, "B"), constant(2, 2, "C")}};
    EXPECT_EQ(band.render(), "A B\r\n C\r\n");
    band.fields[2].column = 4;
    EXPECT_EQ(band.render(), "A B\r\n   C\r\n");
    band.fields[0].line = 2;
    EXPECT_EQ(band.render(), "  B\r\nA  C\r\n");
    band.fields.push_back(constant(1, 6, "D"));
    EXPECT_EQ(band.render(), "  B  D\r\nA  C\r\n");
}

TEST(Band, LinesAndLineEnds) {
    struct Case {
        const char* what;
        Band band;
        std::string image;
    };
    const Case cases[] = {
        {"no lines: a carriage return", Band{0, {}}, "\r"},
        {"empty lines are line feeds", Band{4, {}}, "\n\n\n\n"},
        {"a header that starts with line feeds", Band{6, {constant(3, 5, "TITLE"), constant(4, 2, "CO")}},
         "\n\n\r    TITLE\r\n CO\r\n\n\n"},
        {"a total after a blank line", Band{4, {constant(2, 1, "TOTAL")}}, "\n\rTOTAL\r\n\n\n"},
        {"fields on one line in any order", Band{1, {constant(1, 10, "B"), constant(1, 2, "A")}}, " A       B\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.band.render(), c.image);
    }
}

TEST(Band, AFieldOutsideItsBandIsAProgrammingError) {
    EXPECT_THROW((Band{2, {constant(3, 1, "X")}}.render()), std::logic_error);
    EXPECT_THROW((Band{1, {constant(1, 0, "X")}}.render()), std::logic_error);
}

}  // namespace
}  // namespace zor::reports
