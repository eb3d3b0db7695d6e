// Typing into entry fields gives the values a keyboard user expects.
#include "screen_fixture.hpp"

#include "services/values/dates.hpp"
#include "services/values/fields.hpp"
#include "services/values/masks.hpp"

namespace zor::screen::testing {
namespace {

struct Typed {
    const char* name;
    std::vector<int> keys;  // typed into the field, ending with Enter
};

// Every test types through the key queue of the shared fixture and compares the stored value, the
// cells on the screen and the number of beeps, one beep for each refusal.
class EntryEditTest : public ScreenTest {
protected:
    void SetUp() override {
        // Two-digit years are resolved against today, so the day is fixed at 15 March 2026 to keep
        // the expected centuries the same whenever the tests run.
        dates::setTodaySource([] { return *dates::dayNumber(2026, 3, 15); });
    }
    // The source belongs to the whole program, so the fixed day must not stay in place for later
    // tests.
    void TearDown() override { dates::setTodaySource({}); }

    // Accepts a one-field window and returns the display of the field afterwards.
    std::string typeInto(const Picture& p, const Var& v, const std::vector<int>& typed) {
        WindowDecl d;
        d.fields = {entry(1, 1, p, v)};
        Window w(scr, d);
        // All keys are queued before accept runs, so the last one has to complete the field. The
        // check on pending below catches keys left over when the field completes too early.
        for (int k : typed) keys.key(k);
        scr.accept();
        EXPECT_EQ(keys.pending(), 0u);
        // Read while w is still open. The result is p.width cells wide, so expected texts include
        // the padding blanks.
        return at(1, 1, p.width);
    }
};

// Turns a text into key codes and adds the completing key: k("12-") gives '1', '2', '-', Enter.
std::vector<int> k(std::string_view s, int end = keys::ENTER) {
    std::vector<int> out;
    // The cast keeps characters above 127 from becoming negative key codes.
    for (char c : s) out.push_back(static_cast<unsigned char>(c));
    out.push_back(end);
    return out;
}

// Refused characters are dropped one at a time and the rest of the typing goes on. "1234567" into
// "$#,##0" fills the four digit places with 1234, then 5, 6 and 7 beep once each, which leaves
// $1,234, or 123400 hundredths.
TEST_F(EntryEditTest, NumbersFillFromTheRightWithinTheMaskAndTheVariable) {
    struct Case {
        const char* typed;
        const char* mask;
        std::int64_t units;  // stored, in hundredths
        const char* shown;
        int beeps;
    } cases[] = {
        {"123", "####0", 12300, "  123", 0},
        {"0042", "####0", 4200, "   42", 0},
        {"123456", "####0", 1234500, "12345", 1},  // a sixth digit does not fit the mask
        {"12.5", "$##0.00", 1250, " $12.50", 0},
        {"1250", "$##0.00", 12500, "$125.00", 1},  // three places before the point
        {".99", ".00", 99, ".99", 0},
        {"1.999", "$#0.00", 199, " $1.99", 1},  // two decimals only
        {"1234567", "$#,##0", 123400, "$1,234", 3},
        {"12-", "-####0", -1200, "   -12", 0},  // a sign place takes the minus
        {"12-", "####0", 1200, "   12", 1},     // without one it is refused
        {"9x", "#0", 900, " 9", 1},
    };
    for (const Case& c : cases) {
        Decimal value;
        // The beep count runs on through the loop, so each case compares the difference.
        const int before = keys.beeps();
        const std::string shown = typeInto(pic::number(c.mask), bind(value, 2), k(c.typed));
        EXPECT_EQ(value, Decimal::fromUnits(c.units, 2)) << c.typed << " into " << c.mask;
        EXPECT_EQ(shown, c.shown) << c.typed << " into " << c.mask;
        EXPECT_EQ(keys.beeps() - before, c.beeps) << c.typed << " into " << c.mask;
    }
}

// Here the mask has room and the variable sets the limit. A digit is refused when the number it
// would make does not fit, and the digits before it stay.
TEST_F(EntryEditTest, AValueTooLargeForItsVariableIsRefusedDigitByDigit) {
    Short account;
    account = 0;
    typeInto(pic::number("####0"), bind(account), k("40000"));
    // The last 0 would make 40000, above the 32767 a signed 16-bit number can hold, so 4000
    // remains.
    EXPECT_EQ(account.value(), 4000);  // 40000 does not fit a 16-bit number
    EXPECT_EQ(keys.beeps(), 1);
    Byte brk;
    brk = 0;
    typeInto(pic::number("###"), bind(brk), k("300"));
    // 300 is above 255, the most a byte holds, so the last 0 is refused and 30 remains.
    EXPECT_EQ(static_cast<int>(brk), 30);
    Packed<5, 2> rate;
    rate = Decimal(0);
    typeInto(pic::number("$###,##0.00"), bind(rate), k("123456"));
    EXPECT_EQ(rate.value(), Decimal(123));  // decimal(5,2) holds three whole digits
    // The count is never reset: one refusal for account, one for brk, and three for the digits 4,
    // 5 and 6 of rate.
    EXPECT_EQ(keys.beeps(), 1 + 1 + 3);
}

TEST_F(EntryEditTest, EditingKeysWorkOnTheShownValue) {
    std::int32_t n = 1234;
    // A first key of Backspace edits the shown value instead of replacing it: 1234 becomes 123,
    // then 12, and the 9 makes 129.
    typeInto(pic::number("##,##0"), bind(n), {keys::BACKSPACE, keys::BACKSPACE, '9', keys::ENTER});
    EXPECT_EQ(n, 129);
    typeInto(pic::number("##,##0"), bind(n), {keys::DEL, keys::ENTER});
    EXPECT_EQ(n, 0);
    n = 55;
    EXPECT_EQ(typeInto(pic::number("##,##0"), bind(n), {keys::ENTER}), "    55");  // Enter keeps it
    EXPECT_EQ(n, 55);
    Decimal d = Decimal::fromUnits(1250, 2);
    // The field shows $12.50 but the trailing zero is not part of the text being edited. If it
    // were, Backspace would remove only that zero and the value would stay 12.50.
    typeInto(pic::number("$##0.00"), bind(d, 2), {keys::BACKSPACE, keys::ENTER});
    EXPECT_EQ(d, Decimal::fromUnits(1200, 2));  // 12.5 less its last digit
}

// With today in 2026, 80 becomes 1980, 46 years away, not 2080, 54 away; 70 becomes 2070, 44 away,
// not 1970, 56 away. A year typed with four digits is taken as it stands, and slashes are
// optional.
TEST_F(EntryEditTest, DatesAreTypedAsDigitsAndTwoDigitYearsTakeTheNearestCentury) {
    struct Case {
        const char* typed;
        int year, month, day;
    } cases[] = {
        {"063025", 2025, 6, 30}, {"6/30/25", 2025, 6, 30},    {"12/31/80", 1980, 12, 31},
        {"010170", 2070, 1, 1},  {"06/30/1925", 1925, 6, 30}, {"02292028", 2028, 2, 29},
    };
    for (const Case& c : cases) {
        DateField day;
        day = 0;
        const std::string shown = typeInto(pic::date(), bind(day), k(c.typed));
        EXPECT_EQ(day.value(), *dates::dayNumber(c.year, c.month, c.day)) << c.typed;
        EXPECT_EQ(shown, masks::formatDate(day.value())) << c.typed;
    }
}

TEST_F(EntryEditTest, ADateThatIsNoDateKeepsTheCursorUntilItIsMended) {
    DateField day;
    day = *dates::dayNumber(2025, 1, 2);
    // 13/45/25 is no date, so the first Enter beeps and accept goes on reading. Del then empties
    // the field and the second Enter completes it, all within one accept.
    typeInto(pic::date(), bind(day), {'1', '3', '4', '5', '2', '5', keys::ENTER, keys::DEL, keys::ENTER});
    EXPECT_EQ(keys.beeps(), 1);
    EXPECT_EQ(day.value(), 0);  // cleared with Del: no date
    EXPECT_EQ(at(1, 1, 8), "        ");
}

TEST_F(EntryEditTest, PhonesAndZipsKeepTheirDigits) {
    PhoneText phone;
    phone = "";
    EXPECT_EQ(typeInto(pic::phone(), bind(phone), k("5155551212")), "(515) 555-1212");
    EXPECT_EQ(phone.str(), "(515) 555-1212");
    // The field already holds a full number, so the first digit typed starts a new one. Otherwise
    // there would be no room for any of them.
    typeInto(pic::phone(), bind(phone), k("51555512129"));  // an eleventh digit is refused
    EXPECT_EQ(masks::phoneDigits(phone.view()), 5155551212);
    Packed<5, 0> zip;
    zip = 0;
    // The zip is stored as the number 501; the leading zeros exist only in the display, which
    // always has five digits.
    EXPECT_EQ(typeInto(pic::zip(), bind(zip), k("501")), "00501");
    EXPECT_EQ(zip.value(), Decimal(501));
    EXPECT_EQ(typeInto(pic::zip(), bind(zip), {keys::ENTER}), "00501");
    MoneyText amount;
    amount = "";
    EXPECT_EQ(typeInto(pic::dollars(), bind(amount), k("1250000")), " $1,250,000");
    EXPECT_EQ(masks::moneyDollars(amount.view()), 1250000);
}

// Keys of the key table on every kind of entry: what is refused beeps and leaves the field
// as it was, Del empties it, a refused value keeps the cursor in the field.
TEST_F(EntryEditTest, RefusedKeysBeepAndDelEmptiesTheField) {
    // Selects the picture and the variable a case types into, see the switch below.
    enum class Kind { Text, Number, Money, Date, Phone };
    struct Case {
        const char* name;
        Kind kind;
        // A refused Enter or Esc may come earlier in the list, since accept reads on after it.
        // After a refused date, a digit starts the field afresh while Backspace mends it: 0101266
        // loses its last 6 and becomes 1/01/26. After a refused phone, a digit is added to those
        // already there, so 515555123 and 4 make a full number.
        std::vector<int> keys;  // the last one completes the field
        const char* shown;      // the field afterwards
        int beeps;
        // clang-format off
    } cases[] = {
        {"unshowable key in a text", Kind::Text, {'A', keys::UNSHOWABLE, 'B', keys::ENTER}, "AB    ", 1},
        {"unshowable key in a number", Kind::Number, {'1', keys::UNSHOWABLE, '2', keys::ENTER}, "    12", 1},
        {"unshowable key in a date", Kind::Date, {'1', keys::UNSHOWABLE, '/', '2', '/', '2', '6', keys::ENTER},
         " 1/02/26", 1},
        {"Del after typing a number", Kind::Number, {'1', '2', '3', keys::DEL, keys::ENTER}, "      ", 0},
        {"Del after typing an amount", Kind::Money, {'5', '0', '0', keys::DEL, keys::ENTER}, "           ", 0},
        {"Del after taking a number apart", Kind::Number, {keys::BACKSPACE, keys::DEL, keys::ENTER}, "      ", 0},
        {"typing after a refused date starts afresh", Kind::Date,
         {'2', '9', '2', '5', '1', keys::ENTER, '1', '/', '1', '/', '2', '6', keys::ENTER}, " 1/01/26", 1},
        {"Backspace after a refused date mends it", Kind::Date,
         {'0', '1', '0', '1', '2', '6', '6', keys::ENTER, keys::BACKSPACE, keys::ENTER}, " 1/01/26", 1},
        {"a phone short of a digit stays until mended", Kind::Phone,
         {'5', '1', '5', '5', '5', '5', '1', '2', '3', keys::ENTER, '4', keys::ENTER}, "(515) 555-1234", 1},
        {"a short phone is refused on Esc too", Kind::Phone, {'5', '1', '5', keys::ESC, keys::DEL, keys::ESC},
         "              ", 1},
        {"a phone may be left blank", Kind::Phone, {keys::DEL, keys::ENTER}, "              ", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "";
        // The variables other than text start filled, so a blank display afterwards proves that
        // Del emptied the field.
        std::int32_t number = 456;
        MoneyText money;
        money = "$1,000";
        std::int32_t day = *dates::dayNumber(2025, 7, 4);
        PhoneText phone;
        phone = "(515) 555-1212";
        const int before = keys.beeps();
        std::string shown;
        // A throw fails only its own case: shown stays empty and the loop goes on to the next.
        EXPECT_NO_THROW(switch (c.kind) {
            case Kind::Text: shown = typeInto(pic::text(6), bind(text, 6), c.keys); break;
            case Kind::Number: shown = typeInto(pic::number("##,##0"), bind(number), c.keys); break;
            case Kind::Money: shown = typeInto(pic::dollars(), bind(money), c.keys); break;
            // day is a plain 32-bit integer, which bind takes as a number elsewhere in these
            // tests, so it is bound as a date by bindDate.
            case Kind::Date: shown = typeInto(pic::date(), bindDate(day), c.keys); break;
            case Kind::Phone: shown = typeInto(pic::phone(), bind(phone), c.keys); break;
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(keys.beeps() - before, c.beeps);
    }
}

// A character with a place in the 8-bit set, here code page 437, becomes that byte. The euro sign,
// the Japanese character and the emoji have none and share the one key UNSHOWABLE, which entry
// fields refuse with a beep.
TEST_F(EntryEditTest, CharactersTypedOnTheTerminalBecomeTheirKeys) {
    struct Case {
        char32_t typed;
        int key;
        // clang-format off
    } cases[] = {
        {U'A', 'A'}, {U'\u00e9', 0x82}, {U'\u00c7', 0x80}, {U'\u2591', 0xB0},
        {U'\u20ac', keys::UNSHOWABLE}, {U'\u65e5', keys::UNSHOWABLE}, {U'\U0001F600', keys::UNSHOWABLE},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(keys::ofTypedCharacter(c.typed), c.key) << static_cast<std::uint32_t>(c.typed);
}

TEST_F(EntryEditTest, AShortPhoneStopsTheCompletionOfTheRemainingFields) {
    PhoneText phone;
    phone = "";
    std::string name = "";
    WindowDecl d;
    d.fields = {entry(1, 1, pic::phone(), bind(phone)), entry(2, 1, pic::text(6), bind(name, 6))};
    Window w(scr, d);
    scr.alert(keys::F10);
    // Only six of the ten digits are there when the alerted F10 makes accept return.
    keys.type("515555");
    keys.key(keys::F10);
    EXPECT_EQ(scr.accept(), 1);
    scr.update();
    scr.select(1);
    scr.selectAll();
    keys.type("5155551234");
    keys.key(keys::ENTER);
    // A replay that completed the field would return 1 as well. The full number in phone below is
    // what shows that the queued keys were read, and that they replaced the six digits.
    EXPECT_EQ(scr.accept(), 1);  // edited again, not passed over
    EXPECT_EQ(keys.beeps(), 1);
    EXPECT_EQ(phone.str(), "(515) 555-1234");
}

// Expected values are padded to ten characters, the length given to bind. In the Ins case C goes
// in before the M, and X goes in before the S because insert mode outlasts Home: SMITH, SCMITH,
// XSCMITH.
TEST_F(EntryEditTest, TextEditingTakesTheUsualKeys) {
    struct Case {
        const char* start;
        std::vector<int> keys;
        const char* stored;
    } cases[] = {
        {"SMITH", k("JONES"), "JONES     "},  // the first character replaces the field
        {"SMITH", {keys::END, '&', 'C', 'O', keys::ENTER}, "SMITH&CO  "},
        {"SMITH", {keys::RIGHT, keys::DEL, keys::ENTER}, "SITH      "},
        {"SMITH", {keys::END, keys::BACKSPACE, keys::BACKSPACE, keys::ENTER}, "SMI       "},
        {"SMITH", {keys::RIGHT, keys::INS, 'C', keys::HOME, 'X', keys::ENTER}, "XSCMITH   "},
        {"ABCDEFGHIJ", {keys::END, 'K', keys::ENTER}, "ABCDEFGHIJ"},  // no room after the last cell
        {"", k("ABCDEFGHIJKL"), "ABCDEFGHIJ"},
    };
    for (const Case& c : cases) {
        std::string v = c.start;
        typeInto(pic::text(10), bind(v, 10), c.keys);
        EXPECT_EQ(v, c.stored) << c.start;
    }
}

TEST_F(EntryEditTest, AChoiceStoresTheChosenText) {
    Text<3> call;
    call = "NO";
    WindowDecl d;
    // The numbers beside the items are their screen columns: NO fills 25 and 26, and YES starts at
    // 28, so one blank lies between them.
    d.fields = {entry(8, 18, pic::choice({{"NO", 25}, {"YES", 28}}), bind(call))};
    Window w(scr, d);
    EXPECT_EQ(at(8, 25, 6), "NO YES");
    EXPECT_EQ(attrAt(8, 25), 0x70);
    keys.keys({keys::RIGHT, keys::ENTER});
    scr.accept();
    EXPECT_EQ(call.str(), "YES");
    EXPECT_EQ(attrAt(8, 28), 0x70);
    EXPECT_EQ(attrAt(8, 25), 0x07);
    // A letter moves to the item that starts with it, in either case, and Enter stores that item
    // padded to the three characters of call.
    keys.keys({'n', keys::ENTER});
    scr.accept();
    EXPECT_EQ(call.str(), "NO ");
}

// A field's mark (another station changed it) shows on the chosen item of a choice as on any
// entry, while it is not being edited.
TEST_F(EntryEditTest, AMarkedChoiceShowsItsChosenItemInTheMark) {
    Text<3> call;
    call = "YES";
    WindowDecl d;
    FieldDecl marked = entry(8, 18, pic::choice({{"NO", 25}, {"YES", 28}}), bind(call));
    // Gives the mark whatever the value is, so only the state of the field decides whether it
    // shows.
    marked.attrWhenShown = [](const Decimal&) -> Attr { return 0x5F; };
    d.fields = {marked, entry(9, 18, pic::text(3), bind(call))};
    Window w(scr, d);
    EXPECT_EQ(attrAt(8, 28), 0x5F);
    EXPECT_EQ(attrAt(8, 25), 0x07);
    // Runs while accept waits on the choice, before Enter is read: the editing bar takes the place
    // of the mark, which comes back once the field is left.
    keys.then([&] { EXPECT_EQ(attrAt(8, 28), 0x70) << "being edited"; }).key(keys::ENTER);
    scr.accept();
    EXPECT_EQ(attrAt(8, 28), 0x5F);
}

}  // namespace
}  // namespace zor::screen::testing
