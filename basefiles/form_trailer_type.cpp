// UPDTRLRTYP: one trailer type code.
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/form_small_files.hpp"

namespace zor::basefiles {

FormPage trailerTypePage(station::Station& st) {
    using namespace screen;
    FormPage p;
    p.file = &st.trailerTypes;
    p.row = 0;  // beside the field it serves
    p.height = 4;
    p.width = 32;
    p.attr = 0x71;
    p.message = MessageLine{.row = 1, .col = 2, .attr = 0x70};
    p.items = {text(2, 6, "TRLR TYPE   :")};
    p.firstRow = 1;
    p.firstCol = 32;
    p.fields = {{.decl = entry(2, 19, pic::text(8), bind(st.TTY.TRLRTYPE)), .check = nonBlank()}};
    p.save = {.text = "CHECK WORK. F10 CONTINUE.", .row = 3, .col = 6, .saveRow = 3, .saveCol = 31};
    return p;
}

void UPDTRLRTYP(station::Station& st) { runFormPage(st, trailerTypePage(st)); }

}  // namespace zor::basefiles
