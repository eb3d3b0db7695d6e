#pragma once
// The update forms of the small base files: labels and descriptions, trailer types and the
// pay-to company. Each is one page on the form engine, called by its browse with the
// request code (1, 2, 3 or 5); REQUEST is 0 on return when the work was done.
#include "maint/form_page.hpp"

namespace zor::maint {

void UPDLABEL(shell::Station& st);
void UPDTRLRTYP(shell::Station& st);
void UPDPAYCODE(shell::Station& st);

FormPage labelPage(shell::Station& st);
FormPage trailerTypePage(shell::Station& st);
FormPage payToPage(shell::Station& st);

}  // namespace zor::maint
