#pragma once
// The loop every menu of the two programs runs over its open window. Each accept alerts
// Ctrl-Esc and F10: Ctrl-Esc leaves; F10 completes the field under way and every field after
// it, so it takes the item under the bar as Enter does. Esc on the first field leaves; the
// pre-menu field passes Esc back to the field before it and anything else on to the menu;
// a completed menu runs its choice. Other fields need nothing: accepting moves on.
#include <functional>

#include "services/screen/screen.hpp"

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

}  // namespace zor::station
