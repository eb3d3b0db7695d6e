#pragma once
// BASEMENU: the main menu of ZORFILES. Every base file is reached from it; its return ends
// the program.
#include <span>
#include <string>
#include <string_view>

#include "station/station.hpp"

namespace zor::basefiles {

void BASEMENU(station::Station& st);

// The items of the menu, in order (the choice number is the position). An item without a
// procedure returns to the menu at once; "Exit Base Files" has none and ends the menu.
struct BaseMenuItem {
    std::string_view text;
    void (*procedure)(station::Station& st);
};
extern const std::span<const BaseMenuItem> BASEMENU_ITEMS;
constexpr int BASEMENU_EXIT = 11;

// The menu over a given item table (tests give their own procedures).
void BASEMENU(station::Station& st, std::span<const BaseMenuItem> items);

// A main menu drawn as BASEMENU is, under its own title and help topic; its last item has
// no procedure and ends the menu.
struct MainMenuLook {
    std::string_view title;    // "BASE FILES MENU"
    std::string_view help;     // "admmain"
    std::string bottomNote{};  // right-aligned on the bottom bar
};
void runMainMenu(station::Station& st, const MainMenuLook& look, std::span<const BaseMenuItem> items);

}  // namespace zor::basefiles
