// The rate calculator: its results for the documented cases, read on the screen cells, the
// entries kept between calls, and the keys that end it or keep the cursor.
#include "rates_fixture.hpp"

namespace zor::basefiles::testing {
namespace {

constexpr const char* BLANK10 = "          ";

// Entries are digits without a point: break 5 stands for a weight of 5,000 and rate 1250 for
// $12.50 per hundred of weight. Weight 7500 so gives LOW as 75 x 12.50 = 937.50, and over break 10
// at rate 1000 gives HIGH as 100 x 10.00 = 1,000.00. Expected strings include the leading blanks
// of their cells.
struct CalcCase {
    const char* what;
    Decimal rpm;
    int miles;
    // Typed into weight, under break, under rate, over break, over rate ("" leaves it).
    const char* typed[5];
    // As shown: LOW, HIGH, minimum charges, T/L on actual, break, rate, minimum rate per mile.
    const char* low;
    const char* high;
    // Filled when the weight is below the over break and LOW exceeds HIGH: 9500 gives 1,187.50
    // against 1,000.00, so HIGH is the charge. At 10000, equal to the break, it stays blank.
    const char* minimum;
    // The weight at the over rate, shown once the weight passes the over break: 12000 gives 120 x
    // 10.00 = 1,200.00. An amount such as $299,970.00 needs eleven cells, so ten asterisks are
    // expected.
    const char* truckload;
    // The under break holds while LOW, rounded to cents, is not above HIGH: 909091 at 0.11 is
    // 1,000.0001, which counts as 1,000.00 and keeps break 5. Equal breaks take the over rate even
    // with 625.00 against 1,000.00.
    const char* breakToUse;
    const char* rate;
    // The record's RPM wins when it is set; otherwise the lower charge is divided by the miles, as
    // in 1,250.00 / 437 = 2.86. With neither RPM nor miles the cells are blank.
    const char* perMile;
};
inline void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.what; }

class CalculatorCases : public RatesTest, public ::testing::WithParamInterface<CalcCase> {};

TEST_P(CalculatorCases, ShowTheResultsAtTheirCells) {
    const CalcCase& c = GetParam();
    st.RAT.RPM = c.rpm;
    st.RAT.MILES = static_cast<std::int16_t>(c.miles);
    // Enter follows blank entries too: five Enters carry the cursor from the weight, field 2, to
    // the prompt, field 7, whatever was typed.
    for (const char* t : c.typed) {
        keys.type(t);
        keys.key(keys::ENTER);
    }
    keys.then([&] {
        EXPECT_EQ(currentField(), 7) << "the cursor waits on the prompt" << picture();
        EXPECT_EQ(calc(7, 56, 10), c.low) << picture();
        EXPECT_EQ(calc(8, 56, 10), c.high);
        EXPECT_EQ(calc(9, 56, 10), c.minimum);
        EXPECT_EQ(calc(10, 56, 10), c.truckload);
        EXPECT_EQ(calc(12, 64, 2), c.breakToUse);
        EXPECT_EQ(calc(13, 59, 7), c.rate);
        EXPECT_EQ(calc(14, 60, 6), c.perMile);
    });
    keys.key(keys::ENTER);  // Enter on the prompt ends the calculator
    RATECALCII(st);
    // Had the calculator ended early, keys would still be queued; a depth of 0 shows that its
    // window was closed as well.
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.screen().depth(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Examples, CalculatorCases,
    ::testing::Values(
        CalcCase{"first use all blank", {}, 0, {"", "", "", "", ""},
                 BLANK10, BLANK10, BLANK10, BLANK10, "  ", "       ", "      "},
        CalcCase{"7500 stays on the under break", {}, 0, {"7500", "5", "1250", "10", "1000"},
                 "   $937.50", " $1,000.00", BLANK10, BLANK10, " 5", " $12.50", "      "},
        CalcCase{"9500 takes the minimum charge of the over break", {}, 0, {"9500", "5", "1250", "10", "1000"},
                 " $1,187.50", " $1,000.00", " $1,000.00", BLANK10, "10", " $10.00", "      "},
        CalcCase{"12000 above the over break shows the truckload charge", {}, 0, {"12000", "5", "1250", "10", "1000"},
                 " $1,500.00", " $1,000.00", BLANK10, " $1,200.00", "10", " $10.00", "      "},
        CalcCase{"916.625 shows rounded half up", {}, 0, {"7333", "5", "1250", "10", "1000"},
                 "   $916.63", " $1,000.00", BLANK10, BLANK10, " 5", " $12.50", "      "},
        CalcCase{"the rate file's rate per mile whatever the entries", Decimal::fromUnits(175, 2), 437,
                 {"9500", "5", "1250", "10", "1000"},
                 " $1,187.50", " $1,000.00", " $1,000.00", BLANK10, "10", " $10.00", " $1.75"},
        CalcCase{"rate 12.50 at break 10 over 437 miles", {}, 437, {"10000", "10", "1250", "20", "1000"},
                 " $1,250.00", " $2,000.00", BLANK10, BLANK10, "10", " $12.50", " $2.86"},
        CalcCase{"weight equal to the over break: no minimum, no truckload", {}, 0, {"10000", "5", "1250", "10", "1000"},
                 " $1,250.00", " $1,000.00", BLANK10, BLANK10, "10", " $10.00", "      "},
        CalcCase{"equal LOW and HIGH keep the under break", {}, 0, {"8000", "5", "1250", "10", "1000"},
                 " $1,000.00", " $1,000.00", BLANK10, BLANK10, " 5", " $12.50", "      "},
        CalcCase{"LOW above HIGH by less than a cent counts as equal", {}, 0, {"909091", "5", "11", "10", "1000"},
                 " $1,000.00", " $1,000.00", BLANK10, "$90,909.10", " 5", "  $0.11", "      "},
        CalcCase{"equal breaks use the over rate", {}, 0, {"5000", "10", "1250", "10", "1000"},
                 "   $625.00", " $1,000.00", BLANK10, BLANK10, "10", " $10.00", "      "},
        // 9999 x 300,000 does not fit 32 bits: the charge is still the larger one.
        CalcCase{"products beyond 32 bits", {}, 1000, {"300000", "50", "9999", "99", "9999"},
                 "**********", "$98,990.10", BLANK10, "**********", "99", " $99.99", "$98.99"}),
    [](const auto& p) { return testName(p.param.what); });
// clang-format on

TEST_F(RatesTest, CalculatorShowsTheRateRecordOnTheForm) {
    st.RAT.FLAT = Decimal(1250);
    // fromUnits takes the digits and the number of decimals, so 15 with 2 is 0.15, shown as ".15".
    st.RAT.FSUR = Decimal::fromUnits(15, 2);
    st.RAT.RPM = Decimal::fromUnits(175, 2);
    st.RAT.STOP = Decimal::fromUnits(5000, 2);
    st.RAT.R5M = Decimal::fromUnits(1250, 2);
    st.RAT.R10M = Decimal::fromUnits(1000, 2);
    st.RAT.R24M = Decimal::fromUnits(875, 2);
    st.RAT.R30M = Decimal::fromUnits(800, 2);
    st.RAT.R36M = Decimal::fromUnits(725, 2);
    st.RAT.R40M = Decimal::fromUnits(5, 0);
    st.RAT.MILES = 1437;
    keys.then([&] {
        EXPECT_EQ(calc(2, 15, 42), "RATE CALCULATOR - CTRL-ESC WHEN FINISHED !") << picture();
        EXPECT_EQ(attrAt(CALCULATOR_WINDOW, 2, 15), 0x1E);
        // Column 56 is the last of the title's 42 cells (15 + 42 - 1), the exclamation mark, whose
        // attribute differs from the rest by bit 0x80 alone.
        EXPECT_EQ(attrAt(CALCULATOR_WINDOW, 2, 56), 0x9E);
        EXPECT_EQ(calc(4, 4, 4), "FLAT");
        EXPECT_EQ(calc(4, 9, 6), "$1,250");
        EXPECT_EQ(calc(4, 22, 3), ".15");
        EXPECT_EQ(calc(4, 32, 6), " $1.75");
        EXPECT_EQ(calc(4, 46, 7), " $50.00");
        EXPECT_EQ(calc(4, 58, 7), " $12.50");
        EXPECT_EQ(calc(5, 8, 7), " $10.00");
        EXPECT_EQ(calc(5, 21, 7), "  $8.75");
        EXPECT_EQ(calc(5, 34, 7), "  $8.00");
        EXPECT_EQ(calc(5, 47, 7), "  $7.25");
        EXPECT_EQ(calc(5, 59, 7), "  $5.00");
        EXPECT_EQ(calc(7, 27, 5), "1,437");
        EXPECT_EQ(calc(15, 4, 22), "CTRL-ESC WHEN FINISHED");
        // The colour areas stand over the values shown in the window's colour.
        EXPECT_EQ(attrAt(CALCULATOR_WINDOW, 4, 8), 0x1F);
        EXPECT_EQ(attrAt(CALCULATOR_WINDOW, 4, 12), 0x17);
        EXPECT_EQ(attrAt(CALCULATOR_WINDOW, 5, 59), 0x1F);
        EXPECT_EQ(attrAt(CALCULATOR_WINDOW, 7, 56), 0x1F);
        EXPECT_EQ(attrAt(CALCULATOR_WINDOW, 14, 65), 0x1F);
        EXPECT_EQ(attrAt(CALCULATOR_WINDOW, 10, 28), 0x1F) << "an entry not being edited";
        EXPECT_EQ(calc(1, 1, 1), "\xDA");  // single-line frame
    });
    keys.key(keys::CTRL_ESC);
    RATECALCII(st);
}

TEST_F(RatesTest, CalculatorReopensWithTheValuesTypedLast) {
    keys.type("9500").key(keys::ENTER).type("5").key(keys::ENTER).type("1250").key(keys::ENTER);
    keys.type("10").key(keys::ENTER).type("1000").key(keys::ENTER).key(keys::CTRL_ESC);
    RATECALCII(st);
    EXPECT_EQ(st.CALC.CALCWEIGHT, 9500);
    // Kept as the digits typed, 1000 for $10.00.
    EXPECT_EQ(st.CALC.OVERRATE, 1000);

    keys.then([&] {
        EXPECT_EQ(calc(8, 25, 7), "  9,500") << picture();
        EXPECT_EQ(calc(9, 30, 2), " 5");
        EXPECT_EQ(calc(10, 28, 4), "1250");
        EXPECT_EQ(calc(11, 30, 2), "10");
        EXPECT_EQ(calc(12, 28, 4), "1000");
        // No key precedes this check, so the amount cannot come from leaving a field.
        EXPECT_EQ(calc(9, 56, 10), " $1,000.00") << "the results are worked out on opening";
    });
    keys.key(keys::CTRL_ESC);
    RATECALCII(st);

    // Another station's calculator keeps its own values.
    HeadlessStation other{dir};
    // calc() reads only the fixture's own display, so the window corner (9, 7) is added by hand
    // here. Blank cells show that the entries belong to one station, not to the data directory
    // both share.
    other.keys.then([&] { EXPECT_EQ(other.keys.text(9 + 8 - 1, 7 + 25 - 1, 7), "       "); });
    other.keys.key(keys::CTRL_ESC);
    RATECALCII(other.st);
}

TEST_F(RatesTest, EscInTheWeightEndsTheCalculator) {
    keys.type("7500").key(keys::ESC);
    RATECALCII(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.CALC.CALCWEIGHT, 7500) << "the weight typed is kept";
}

TEST_F(RatesTest, UpInTheWeightKeepsTheCursorThere) {
    keys.key(keys::UP);
    keys.then([&] { EXPECT_EQ(currentField(), 2) << picture(); });
    keys.type("5000").key(keys::ENTER).key(keys::CTRL_ESC);
    RATECALCII(st);
    EXPECT_EQ(st.CALC.CALCWEIGHT, 5000);
}

// Esc ends the calculator from the weight but only beeps on the prompt, so the three refused keys
// give exactly three beeps and leave the cursor on field 7.
TEST_F(RatesTest, ThePromptBeepsOnOtherKeysAndEnterEnds) {
    for (int i = 0; i < 5; ++i) keys.key(keys::ENTER);  // to the prompt
    keys.key('x').key(keys::ESC).key(keys::UP);
    keys.then([&] {
        EXPECT_EQ(keys.beeps(), 3);
        EXPECT_EQ(currentField(), 7) << picture();
    });
    keys.key(keys::ENTER);
    RATECALCII(st);
    EXPECT_EQ(keys.pending(), 0u);
}

// No Enter follows 777 and no other key ends the run, so F10 alone must both store the unfinished
// entry and close the calculator.
TEST_F(RatesTest, F10TakesWhatIsTypedAndFinishes) {
    keys.type("12000").key(keys::ENTER).type("5").key(keys::ENTER).type("777").key(keys::F10);
    RATECALCII(st);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(st.CALC.CALCWEIGHT, 12000);
    EXPECT_EQ(st.CALC.UNDERBREAK, 5);
    EXPECT_EQ(st.CALC.UNDERRATE, 777) << "the value being typed when F10 was pressed";
}

}  // namespace
}  // namespace zor::basefiles::testing
