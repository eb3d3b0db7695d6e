// UPDPAYCODE: the company and address that receive payment on the freight bills.
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/form_small_files.hpp"

namespace zor::basefiles {

// The seven entries become fields 2 to 8, which puts the save prompt at 9, the hidden save field
// at 10 and the delete confirmation at 11.
FormPage payToPage(station::Station& st) {
    using namespace screen;
    // CODE is typed by the user, not shown as a record number, hence the checks for zero and for a
    // code already in use. STATE has no label of its own: its colon at column 38 comes from the
    // items. XZIP names column 19 because 0 would put its label in column 3, on top of ZIP.
    return FormPage{
        .file = &st.payto,
        .row = 7,
        .col = 19,
        .height = 9,
        .width = 43,
        .attr = 0x3F,
        .message = MessageLine{.row = 1, .col = 8, .attr = 0x31},
        .labelAreas = {{3, 3, 5, 9}, {7, 19, 1, 4}, {8, 3, 1, 1}},
        .line = VerticalLine{.col = 11, .fromRow = 3, .toRow = 7},
        .labelCol = 3,
        .items = {text(6, 38, ":"), text(7, 24, ":")},
        .firstRow = 1,
        .firstCol = 38,
        .fields =
            {
                {.decl = entry(3, 12, pic::number("####0"), bind(st.PTO.CODE), "paytocod"),
                 .label = "CODE",
                 .check = allOf({nonZero(), uniqueIn(st.payto, data::PTO_CODEKEY, DUPLICATE_ENTRY_TEXT)})},
                {.decl = entry(4, 12, pic::text(30), bind(st.PTO.COMPANY)), .label = "COMPANY"},
                {.decl = entry(5, 12, pic::text(30), bind(st.PTO.ADDRESS)), .label = "ADDRESS"},
                {.decl = entry(6, 12, pic::text(25), bind(st.PTO.CITY)), .label = "CITY"},
                {.decl = entry(6, 39, pic::text(2), bind(st.PTO.STATE))},
                {.decl = entry(7, 12, pic::number("00000"), bind(st.PTO.ZIP)), .label = "ZIP"},
                {.decl = entry(7, 25, pic::number("0000"), bind(st.PTO.XZIP)), .label = "XZIP", .labelCol = 19},
            },
        .save = {.text = "F10 = SAVE AND CONTINUE", .row = 8, .col = 3, .saveRow = 8, .saveCol = 26},
    };
}

// The page is a temporary that the running form refers to; it lives until runFormPage returns.
void UPDPAYCODE(station::Station& st) { runFormPage(st, payToPage(st)); }

}  // namespace zor::basefiles
