#pragma once
// The loop every menu of the two programs runs over its open window. Each accept alerts
// Ctrl-Esc and F10: Ctrl-Esc leaves; F10 completes the field under way and every field after
// it, so it takes the item under the bar as Enter does. Esc on the first field leaves; the
// pre-menu field passes Esc back to the field before it and anything else on to the menu;
// a completed menu runs its choice. Other fields need nothing: accepting moves on.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "services/screen/screen.hpp"
#include "services/screen/window_decl.hpp"

namespace zor::station {

// One accept with Ctrl-Esc and F10 alerted. After F10 it has started completing the
// remaining fields and gives 0: accept again.
int acceptMenuField(screen::Screen& scr);

struct MenuFields {
    int first = 1;
    int preMenu = 2;
    int menu = 3;
};

enum class AfterChoice { Stay, Leave };

// Returns when the menu is left. The bar stays on the item just run.
void runMenuLoop(screen::Screen& scr, MenuFields fields, const std::function<AfterChoice(int choice)>& onChoice);

// A menu of items over its window, whose menu field is bound to selection: the last item
// leaves, the others run (run is given the item; an item may do nothing).
template <class Item>
void runItemMenu(screen::Screen& scr, const screen::WindowDecl& window, std::string& selection, MenuFields fields,
                 std::span<const Item> items, const std::function<void(const Item&)>& run) {
    screen::Window win(scr, window);
    scr.cursorOff();
    selection.clear();
    const int exit = static_cast<int>(items.size());
    runMenuLoop(scr, fields, [&](int choice) {
        if (choice == exit) return AfterChoice::Leave;
        if (choice >= 1 && choice < exit) run(items[static_cast<std::size_t>(choice - 1)]);
        return AfterChoice::Stay;
    });
}

// The key bar on the top row of the main menus.
inline constexpr std::string_view MENU_KEYS = "F1=Help, Navigation Keys To Select, ENTER or F10=Accept, CTRL-ESC=Exit";
// "Select" and the down and up arrows, then how the choice is taken (", ENTER").
std::string selectUpDown(std::string_view then);

}  // namespace zor::station
