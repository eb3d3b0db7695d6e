#pragma once
// The update forms of the small base files: labels and descriptions, trailer types and the
// pay-to company. Each is one page on the form engine, called by its browse with the
// request (Add, Change, Delete or AddIntoPlaceholder); REQUEST is Done on return when the work was done.
#include "basefiles/form_page.hpp"

namespace zor::basefiles {

void UPDLABEL(station::Station& st);
void UPDTRLRTYP(station::Station& st);
void UPDPAYCODE(station::Station& st);

FormPage labelPage(station::Station& st);
FormPage trailerTypePage(station::Station& st);
FormPage payToPage(station::Station& st);

}  // namespace zor::basefiles
