#pragma once
// UPDRATE: the rate form, one page on the form engine, called by the rate browse with the
// request Change, Delete or AddIntoPlaceholder (REQUEST is Done on return when the rate was
// saved or deleted). F8 on any field opens the rate calculator over it. DESTCITY and DESTSTATE run after the
// destination fields: a consignee's city and state replace what was typed.
#include "basefiles/form_page.hpp"

namespace zor::basefiles {

void UPDRATE(station::Station& st);
void DESTCITY(station::Station& st);
void DESTSTATE(station::Station& st);

FormPage ratePage(station::Station& st);

inline constexpr const char* ENTER_CITY_TEXT = "ENTER DESTINATION CITY";
inline constexpr const char* ENTER_STATE_TEXT = "ENTER DESTINATION STATE";

}  // namespace zor::basefiles
