// The rate form's page: a record of RATES.DAT with its basic, truckload and LTL rates, the
// origin shown from the shipper's account, and the destination procedures.
#include "basefiles/rate_form.hpp"

#include "basefiles/browses.hpp"
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/lookup_checks.hpp"
#include "basefiles/rate_calculator.hpp"
#include "basefiles/small_file_browses.hpp"
#include "station/file_stop.hpp"

namespace zor::basefiles {
namespace {

constexpr screen::Attr WINDOW_ATTR = 0x3F;
constexpr screen::Attr LABEL_ATTR = 0x31;
// The row of the "Origin" label in fixedTexts; showOrigin writes the city and state there, so the
// two must move together.
constexpr int ORIGIN_ROW = 7;

// The consignee's account into ACC; false when there is none or it is not on file.
bool readConsignee(station::Station& st) {
    // The key goes into the account buffer before the read, so whatever account ACC held is
    // replaced. Code that needs the shipper's account afterwards has to read it again, as
    // showOrigin does.
    st.ACC.ACCTCODE = st.RAT.CONSACCT.value();
    st.accounts.get(data::ACC_CODEKEY);
    const int e = st.accounts.error();
    // A missing record is an ordinary answer here; any other file error goes to stopFor.
    if (e != files::OK && e != files::RECORD_NOT_FOUND) station::stopFor(st.screen(), st.accounts);
    // Account 0 means no consignee, even if a record with code 0 should be on file.
    return e == files::OK && st.RAT.CONSACCT.value() != 0;
}

// A destination part taken from the consignee, or, without one, a warning when it is blank.
template <std::size_t N>
void destination(station::Station& st, Text<N>& part, const Text<N>& consigneePart, const char* warning) {
    // consigneePart refers into the ACC buffer, so it has the consignee's value only after this
    // call has read the record. Both texts share the length N, so a record field and an account
    // field of different lengths do not compile.
    if (readConsignee(st)) {
        // Replaces the part even when something was typed. Example: with a consignee in DALLAS on
        // file, a typed AUSTIN becomes DALLAS.
        part = consigneePart.view();
    } else if (part.blank()) {
        // Reached only without a usable consignee and with the part left blank; a typed part is
        // kept without a warning.
        st.screen().beep();
        st.MESSAGE = warning;  // the cursor moves on; the warning shows until the next field
    }
    // The part was changed in the record, not on the screen, so the fields are shown again.
    st.screen().display();
}

// Turns a station procedure into a field check. The result is true whatever the procedure did, so
// a blank destination warns but does not hold the cursor.
Check destinationCheck(void (*procedure)(station::Station&)) {
    return [procedure](CheckContext& ctx) {
        procedure(ctx.st);
        return true;
    };
}

// The origin is the shipper's account city and state, blank when it is not on file.
void showOrigin(station::Station& st) {
    screen::Screen& scr = st.screen();
    // Takes what is on the screen into the record first, so the account read below is the shipper
    // as typed.
    scr.update();
    st.ACC.ACCTCODE = st.RAT.SHIPACCT.value();
    st.accounts.get(data::ACC_CODEKEY);
    const int e = st.accounts.error();
    if (e != files::OK && e != files::RECORD_NOT_FOUND) station::stopFor(scr, st.accounts);
    // Without this the buffer would go on holding fields of an account read earlier.
    if (e != files::OK) st.accounts.clear(files::Clear::Lowest);
    // The 20 blanks overwrite a city shown for an earlier shipper. The columns, 16 and 38, are
    // those of the destination fields one row below.
    scr.show(ORIGIN_ROW, 16, e == files::OK ? st.ACC.CITY.str() : std::string(20, ' '));
    scr.show(ORIGIN_ROW, 38, e == files::OK ? st.ACC.STATE.str() : std::string(2, ' '));
}

std::vector<screen::Item> fixedTexts() {
    using screen::text;
    // clang-format off
    std::vector<screen::Item> items = {
        screen::hrule(10, 1, 44), screen::hrule(14, 1, 44), screen::hrule(18, 1, 44),
        text(10, 4, "(Basic)"), text(14, 4, "(Truckload)"), text(18, 4, "(LTL)"),
        text(4, 24, "<F8> = CALCULATOR"),
        text(5, 4, "Ship ACCT"), text(6, 4, "Cons ACCT"),
        text(7, 4, "Origin"), text(7, 37, ":"),
        text(8, 4, "Destin"), text(8, 37, ":"),
        text(9, 4, "Commodity"),
        text(11, 4, "Flat"), text(11, 24, "Fuel Sur"),
        text(12, 4, "Miles"), text(12, 24, "MileRate"),
        text(13, 4, "Stop Chg"), text(13, 24, "File Date"),
    };
    // clang-format on
    struct BreakRow {
        // Only the middle label's column varies between rows, since L500 is one character longer
        // than 10M and has to start one column earlier to end before the same colon.
        int row, middleCol;
        const char* labels[3];
    };
    // Only labels are set here. The entries beside them are declared in ratePage with the same
    // rows and order, so a change to one needs the other.
    static constexpr BreakRow rows[] = {
        {15, 18, {"5M", "10M", "24M"}},
        {16, 18, {"30M", "36M", "40M"}},
        {19, 17, {"MIN", "L500", "500"}},
        {20, 17, {"1M", "2M", "3M"}},
    };
    for (const BreakRow& r : rows) {
        // The colons stand in columns 7, 21 and 34 and the entries start right after them, in 8,
        // 22 and 35. Example: L500 fills columns 17 to 20 of row 19, its colon is in 21 and its
        // entry starts in 22.
        const int cols[3] = {4, r.middleCol, 31};
        const int colons[3] = {7, 21, 34};
        for (int i = 0; i < 3; ++i) {
            items.push_back(text(r.row, cols[i], r.labels[i]));
            items.push_back(text(r.row, colons[i], ":"));
        }
    }
    return items;
}

}  // namespace

// The fields are bound to the station's RAT, so the form edits the record buffer directly and the
// calculator opened by F8 reads the same record. The consignee comes before the destination fields
// because their checks read it. A shipper of 0 goes to the lookup, while a consignee of 0 is
// accepted, which readConsignee then treats as none.
FormPage ratePage(station::Station& st) {
    using namespace screen;
    data::RatesRecord& r = st.RAT;
    const Picture rate = pic::number("$##0.00");
    // Without a second argument the check is an empty function, meaning the field has none.
    auto plain = [](FieldDecl decl, Check check = {}) {
        return FormField{.decl = std::move(decl), .check = std::move(check)};
    };
    // clang-format off
    return FormPage{
        .file = &st.rates,
        .row = 2,
        .col = 16,
        .height = 22,
        .width = 44,
        .attr = WINDOW_ATTR,
        .message = MessageLine{.row = 1, .col = 8, .attr = LABEL_ATTR},
        .title = "RATE FILE FORM",
        .titleCol = 16,
        .labelAreas = {{4, 4, 6, 11},  {11, 3, 3, 10}, {11, 24, 3, 9}, {15, 4, 3, 3},  {15, 18, 3, 3},
                        {15, 31, 3, 3}, {19, 4, 2, 3},  {19, 17, 2, 4}, {19, 31, 2, 3}, {4, 22, 1, 20},
                        {21, 4, 1, 1}},
        .labelAttr = LABEL_ATTR,
        .line = VerticalLine{.col = 14, .fromRow = 4, .toRow = 9},
        .number = RecordNumber{.label = "RCODE", .row = 4, .labelCol = 4, .col = 16, .var = bind(r.RCODE),
                                .picture = pic::number("#####0")},
        .items = fixedTexts(),
        .firstRow = 7,
        .firstCol = 40,
        .fields = {
            plain(entry(5, 16, pic::number("####0"), bind(r.SHIPACCT), "c1"), accountLookup(lookUpAccount, false)),
            plain(entry(6, 16, pic::number("####0"), bind(r.CONSACCT), "c1"), accountLookup(lookUpAccount, true)),
            plain(entry(8, 16, pic::text(20), bind(r.DESTCITY)), destinationCheck(DESTCITY)),
            plain(entry(8, 38, pic::text(2), bind(r.DESTST)), destinationCheck(DESTSTATE)),
            plain(entry(9, 16, pic::text(25), bind(r.COMMODITY), "34"), labelLookup(SHOWLABEL)),
            plain(entry(11, 15, pic::number("$#,##0"), bind(r.FLAT))),
            plain(entry(11, 39, pic::number(".00"), bind(r.FSUR)), inRange(0, Decimal::fromUnits(99, 2))),
            plain(entry(12, 16, pic::number("#,##0"), bind(r.MILES), "ss4"), inRange(0, 9999)),
            plain(entry(12, 36, pic::number("$#0.00"), bind(r.RPM))),
            plain(entry(13, 14, pic::number("$##0.00"), bind(r.STOP))),
            plain(entry(13, 34, pic::date("#0/00/00"), bind(r.FILEDATE), "r1")),
            plain(entry(15, 8, rate, bind(r.R5M))),  plain(entry(15, 22, rate, bind(r.R10M))),
            plain(entry(15, 35, rate, bind(r.R24M))), plain(entry(16, 8, rate, bind(r.R30M))),
            plain(entry(16, 22, rate, bind(r.R36M))), plain(entry(16, 35, rate, bind(r.R40M))),
            plain(entry(19, 8, rate, bind(r.MIN))),  plain(entry(19, 22, rate, bind(r.L500))),
            plain(entry(19, 35, rate, bind(r.R500))), plain(entry(20, 8, rate, bind(r.R1M))),
            plain(entry(20, 22, rate, bind(r.R2M))),  plain(entry(20, 35, rate, bind(r.R3M))),
        },
        .save = {.text = "CHECK WORK.  F10 TO SAVE", .row = 21, .col = 4, .saveRow = 21, .saveCol = 28},
        .keys = {KeyAction{.key = keys::F8, .run = RATECALCII}},
        .onDisplay = showOrigin,
    };
    // clang-format on
}

// The page is built anew for each call, unlike the browse declarations, because its bindings
// belong to the station passed in.
void UPDRATE(station::Station& st) { runFormPage(st, ratePage(st)); }

// Passes references to both parts; the consignee is read inside destination. City and state each
// do their own read, so neither depends on the other having run.
void DESTCITY(station::Station& st) { destination(st, st.RAT.DESTCITY, st.ACC.CITY, ENTER_CITY_TEXT); }
void DESTSTATE(station::Station& st) { destination(st, st.RAT.DESTST, st.ACC.STATE, ENTER_STATE_TEXT); }

}  // namespace zor::basefiles
