// Keys typed into every kind of entry field. Whatever is typed, each completed field leaves
// its variable a value the variable can hold (a date a real day, a phone number all its
// digits or none) and shows that value as its picture formats it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/screen/headless.hpp"
#include "services/screen/screen.hpp"
#include "services/values/dates.hpp"
#include "services/values/fields.hpp"

namespace {

using namespace zor;
using namespace zor::screen;

// The keys beside the characters that a user presses in a field.
// clang-format off
constexpr int EDIT_KEYS[] = {keys::ENTER, keys::ESC,    keys::BACKSPACE, keys::DEL,   keys::LEFT,      keys::RIGHT,
                             keys::HOME,  keys::END,    keys::INS,       keys::UP,    keys::DOWN,      keys::TAB,
                             keys::SHIFT_TAB, keys::F10, keys::CTRL_ESC, keys::PGUP,  keys::PGDN,      keys::UNSHOWABLE,
                             keys::CTRL_LEFT, keys::CTRL_RIGHT, '.', '-', '/', '0'};
// clang-format on

int keyOf(std::uint8_t byte) {
    // The table has 24 keys, so bytes 24 to 31 start over at its head: 24 is ENTER again and 31 is
    // END.
    if (byte < 32) return EDIT_KEYS[byte % std::size(EDIT_KEYS)];
    // A second way to ENTER, which gives up character 255 as typed input.
    if (byte == 255) return keys::ENTER;
    return byte;  // a character, CP437 above 127
}

// Every variable a field can edit, with the pictures the forms give them.
struct Variables {
    Short code;
    Long number;
    Byte weightBreak;
    DateField day;
    Packed<5, 0> zip;
    Packed<5, 0> zip4;
    Packed<9, 2> amount;
    Packed<7, 2> signedAmount;
    Packed<5, 2> rate;
    Text<25> company;
    Text<1> flag;
    Text<3> answer;
    PhoneText phone;
    MoneyText dollars;
    std::string program;
    Decimal charge;
    Short count;
};

struct Kind {
    Picture picture;
    Var var;
};

// The pictures and bindings refer to v, which must outlive the returned list. The first input byte
// picks an entry by position, so inserting or reordering entries changes what saved inputs test;
// new kinds at the end still shift the remainder.
std::vector<Kind> kindsOver(Variables& v) {
    return {
        {pic::number("####0"), bind(v.code)},
        {pic::number("-####0"), bind(v.code)},
        {pic::number("########0", pic::Zero::Shown), bind(v.number)},
        {pic::number("##0"), bind(v.weightBreak)},
        {pic::date(), bind(v.day)},
        {pic::zip(), bind(v.zip)},
        {pic::zip4(), bind(v.zip4)},
        {pic::number("$#,###,##0.00"), bind(v.amount)},
        {pic::number("-####0.00"), bind(v.signedAmount)},
        {pic::number("##0.00"), bind(v.rate)},
        {pic::text(25), bind(v.company)},
        {pic::text(1), bind(v.flag)},
        {pic::choice({{"YES", 1}, {"NO", 6}}), bind(v.answer)},
        {pic::phone(), bind(v.phone)},
        {pic::dollars(), bind(v.dollars)},
        {pic::text(10), bind(v.program, 10)},
        {pic::number("$##,##0.00", pic::Zero::Shown), bind(v.charge, 2)},
        {pic::count(), bind(v.count)},
    };
}

[[noreturn]] void fault(const char* what, const Kind& kind, const std::string& shown) {
    std::fprintf(stderr, "fault: %s: field of width %d shows \"%s\", its picture \"%s\"\n", what, kind.picture.width,
                 shown.c_str(), kind.picture.format(kind.var).c_str());
    std::abort();
}

// Compares with the item padded by blanks to the length of the text, so "NO" matches a
// three-character variable holding "NO ". The min keeps the subtraction from wrapping when the
// item is longer than the text; such an item does not match.
bool isItem(const Picture& picture, const std::string& text) {
    for (const ChoiceItem& item : picture.items)
        if (text == item.text + std::string(text.size() - std::min(text.size(), item.text.size()), ' ')) return true;
    return false;
}

// Reads the screen at row 1, column 1, where the entry is declared, and compares it with the
// variable. It must run after the edit has been stored, since a half-typed field may differ from
// its variable.
void checkField(Screen& scr, const Kind& kind) {
    const std::string shown = scr.grid().text(1, 1, kind.picture.width);
    if (kind.picture.kind == Picture::Kind::Choice) {  // shows every item, the chosen one lit
        if (!isItem(kind.picture, kind.var.text())) fault("the variable holds no item of the choice", kind, shown);
        return;
    }
    if (shown != kind.picture.format(kind.var)) fault("the field does not show its variable", kind, shown);
    const Var& var = kind.var;
    if (var.numeric() && (var.number() < var.minimum() || var.number() > var.maximum()))
        fault("the variable holds a value out of its range", kind, shown);
    // Day number 0 stands for an empty date and is left out of the test.
    if (kind.picture.kind == Picture::Kind::Date && var.number() != Decimal(0)) {
        const auto day = static_cast<std::int32_t>(var.number().whole());
        const auto ymd = dates::fromDayNumber(day);
        // Turns the day number into year, month and day and back again. dayNumber gives an
        // optional, and an empty one also differs from day, so an impossible date faults here as
        // well.
        if (dates::dayNumber(ymd.year, ymd.month, ymd.day) != day) fault("the date is no day", kind, shown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Set once per process: with today fixed at 15 March 2026, an input gives the same result
    // whatever day it is replayed.
    static const bool once = [] {
        dates::setTodaySource([] { return *dates::dayNumber(2026, 3, 15); });
        return true;
    }();
    (void)once;
    if (size == 0) return 0;
    Variables v{};
    v.code = 0;
    v.number = 0;
    v.weightBreak = 0;
    v.day = 0;
    v.zip = 0;
    v.zip4 = 0;
    v.amount = 0;
    v.signedAmount = 0;
    v.rate = 0;
    v.company = "";
    v.flag = "";
    // Starts on a real item, because checkField() faults on a choice variable that matches none,
    // and the keys may leave the field without choosing.
    v.answer = "YES";
    v.phone = "";
    v.dollars = "";
    v.program = std::string(10, ' ');
    v.count = 0;
    const std::vector<Kind> kinds = kindsOver(v);
    // With 18 kinds, a first byte of 20 picks index 2, the nine-digit number. The remaining bytes
    // are keys.
    const Kind& kind = kinds[data[0] % kinds.size()];

    Headless backend;
    // All keys are queued before the screen runs. When they are used up, KeysExhausted ends the
    // loop below, which is a normal end of the input and no fault.
    for (std::size_t i = 1; i < size; ++i) backend.key(keyOf(data[i]));
    Screen scr(backend);
    WindowDecl decl;
    decl.fields = {entry(1, 1, kind.picture, kind.var)};
    Window window(scr, decl);
    try {
        for (;;) {
            scr.clearAlerts();
            scr.alert(keys::F10);
            scr.alert(keys::CTRL_ESC);
            scr.accept();
            // Must leave before checkField(): the variable still has its old value while the field
            // may show the abandoned typing.
            if (scr.lastKey() == keys::CTRL_ESC) break;  // leaves the screen, the edit unsaved
            if (scr.lastKey() == keys::F10) {
                // F10 can end the accept in the middle of an edit, so the typed text is stored and
                // the field drawn again from its variable before the two are compared.
                scr.update();
                scr.display();
            }
            checkField(scr, kind);
            // Returns to the only field, so that the next keys edit it again on top of the value
            // just checked.
            scr.select(1);
        }
    } catch (const KeysExhausted&) {}
    return 0;
}
