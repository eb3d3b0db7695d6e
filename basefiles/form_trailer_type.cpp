// UPDTRLRTYP: one trailer type code.
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/form_small_files.hpp"

namespace zor::basefiles {

// Completing the field refuses only what nonBlank() rejects. A duplicate key comes to light at the
// write, when savePage puts its text in MESSAGE and moves the cursor back to field 2, the type
// itself.
FormPage trailerTypePage(station::Station& st) {
    using namespace screen;
    // The label is a plain item of 13 characters, columns 6 to 18, so it ends right before the
    // entry at 19.
    return FormPage{
        .file = &st.trailerTypes,
        .row = 0,  // beside the field it serves
        .height = 4,
        .width = 32,
        .attr = 0x71,
        .message = MessageLine{.row = 1, .col = 2, .attr = 0x70},
        .items = {text(2, 6, "TRLR TYPE   :")},
        .firstRow = 1,
        .firstCol = 32,
        .fields = {{.decl = entry(2, 19, pic::text(8), bind(st.TTY.TRLRTYPE)), .check = nonBlank()}},
        .save = {.text = "CHECK WORK. F10 CONTINUE.", .row = 3, .col = 6, .saveRow = 3, .saveCol = 31},
    };
}

void UPDTRLRTYP(station::Station& st) { runFormPage(st, trailerTypePage(st)); }

}  // namespace zor::basefiles
