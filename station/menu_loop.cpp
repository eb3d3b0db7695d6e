/*
 * Runs a menu's fields through repeated accepts until a key or a choice leaves it. acceptMenuField
 * turns F10 into a 0 that makes the loop accept again, while the loop steers by field number and
 * last key.
 */
#include "station/menu_loop.hpp"

#include "services/screen/cp437.hpp"

namespace zor::station {

using namespace zor::screen;

int acceptMenuField(Screen& scr) {
    scr.clearAlerts();
    scr.alert(keys::CTRL_ESC);
    scr.alert(keys::F10);
    const int field = scr.accept();
    if (scr.lastKey() != keys::F10) return field;
    scr.update();
    scr.select(scr.field());
    scr.selectAll();
    return 0;
}

void runMenuLoop(Screen& scr, MenuFields fields, const std::function<AfterChoice(int choice)>& onChoice) {
    for (;;) {
        const int field = acceptMenuField(scr);
        const int key = scr.lastKey();
        // Tested before the field number, so Ctrl-Esc leaves from whichever field is current.
        if (key == keys::CTRL_ESC) return;
        if (field == 0) continue;
        if (field == fields.first) {
            if (key == keys::ESC) return;
        } else if (field == fields.preMenu) {
            // F10's completion passes on to the menu by itself; selecting would stop it there.
            if (!scr.replaying()) scr.select(key == keys::ESC ? fields.preMenu - 1 : fields.menu);
        } else if (field == fields.menu) {
            // Only Leave ends the loop; after Stay the next accept takes another choice.
            if (onChoice(scr.choice()) == AfterChoice::Leave) return;
        }
    }
}

std::string selectUpDown(std::string_view then) {
    return std::string("Select ") + static_cast<char>(cp437::ARROW_DOWN) + static_cast<char>(cp437::ARROW_UP) +
           std::string(then);
}

}  // namespace zor::station
