#pragma once
// SHOWORD: the freight bills in PRO-number order, with a locator that takes the digits of a
// PRO number. Ins adds an order with the next PRO number, Enter changes the order under
// the bar, Del deletes it after the confirmation, F7 copies it.
#include "basefiles/browse_decl.hpp"

namespace zor::billing {

void SHOWORD(station::Station& st);
const basefiles::BrowseDecl& SHOWORD_BROWSE();

inline constexpr std::int32_t FIRST_PRO_NUMBER = 100001;

}  // namespace zor::billing
