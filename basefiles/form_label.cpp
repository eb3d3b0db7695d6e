// UPDLABEL: one label or description. No save prompt: Enter on the label saves it.
#include <algorithm>

#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/form_small_files.hpp"

namespace zor::basefiles {
namespace {

void showMemory(station::Station& st) { st.screen().showFreeMemory(5, 17); }

}  // namespace

FormPage labelPage(station::Station& st) {
    using namespace screen;
    return FormPage{
        .file = &st.labels,
        .row = 0,  // beside the field it serves
        .height = 6,
        .width = 32,
        .attr = 0x71,
        .message = MessageLine{.row = 1, .col = 2, .attr = 0x70},
        .items = {text(3, 3, "[", 0x70), text(3, 29, "]", 0x70), text(5, 9, "Memory")},
        .firstRow = 5,
        .firstCol = 24,
        .fields = {{.decl = entry(3, 4, pic::text(25), bind(st.LAB.LABEL)), .check = nonBlank()}},
        .save = {.text = "", .saveRow = 3, .saveCol = 29},
        .onDisplay = showMemory,
    };
}

void UPDLABEL(station::Station& st) { runFormPage(st, labelPage(st)); }

}  // namespace zor::basefiles
