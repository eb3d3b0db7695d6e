#pragma once
// BILLMENU: the main menu of ZORBILL, drawn as the base files menu is; its return ends the
// program.
#include <span>

#include "basefiles/basemenu.hpp"

namespace zor::billing {

void BILLMENU(station::Station& st);

extern const std::span<const basefiles::BaseMenuItem> BILLMENU_ITEMS;

}  // namespace zor::billing
