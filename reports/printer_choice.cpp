/*
 * Builds a small window around g.port and loops over its fields until the user leaves or confirms.
 * The port menu is bound to g.port itself; g.device changes only when the loop reaches the last
 * field, so the two can differ until then.
 */
#include "reports/printer_choice.hpp"

#include <string>

#include "services/screen/cp437.hpp"
#include "station/menu_loop.hpp"

namespace zor::reports {
namespace {

using namespace zor::screen;

constexpr Attr TITLE = 0x1F;
// The numbers follow the order of .fields below: hidden, port menu, hidden. A field put in between
// shifts them, and the switch must follow.
constexpr int FIRST_FIELD = 1;
constexpr int PORT_MENU = 2;
constexpr int LAST_FIELD = 3;
constexpr int PORT_WIDTH = 4;  // "LPT2:" is kept as LPT2

WindowDecl printerChoiceWindow(ReportSettings& g) {
    const std::string select = std::string("Select ") + static_cast<char>(cp437::ARROW_LEFT) + " " +
                               static_cast<char>(cp437::ARROW_RIGHT) + ", then F10 to continue.";
    return WindowDecl{
        .row = 5,
        .col = 20,
        .height = 5,
        .width = 41,
        .attr = 0x17,
        .help = "prnhlp",
        .items =
            {
                box(1, 1, 5, 41),
                bar(2, 4, 36, TITLE),
                screen::text(2, 12, "SELECT PRINTER PORT", TITLE),
                bar(4, 3, 37, TITLE),
                screen::text(4, 5, select, TITLE),
            },
        .fields =
            {
                hidden(4, 38),
                menu(bind(g.port, PORT_WIDTH),
                     {{3, 10, "LPT1:"}, {3, 16, "LPT2:"}, {3, 22, "LPT3:"}, {3, 28, "COM1:"}, {3, 34, "COM2:"}}),
                hidden(3, 39),
            },
    };
}

// Only blanks at the end go; a string of nothing but blanks becomes empty.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void PRN_CHOICE(station::Station& st, ReportSettings& g) { PRN_CHOICE(st.screen(), g); }

void PRN_CHOICE(Screen& scr, ReportSettings& g) {
    Window win(scr, printerChoiceWindow(g));
    scr.cursorOff();
    scr.display();
    for (;;) {
        const int field = station::acceptMenuField(scr);
        const int key = scr.lastKey();
        // Tested before the field, so Ctrl-Esc leaves from any of them, while Esc leaves only on
        // the first.
        if (key == keys::CTRL_ESC) return;
        switch (field) {
        case FIRST_FIELD:
            if (key == keys::ESC) return;
            break;
        case PORT_MENU: break;  // the menu has put the port into port; on to the last field
        case LAST_FIELD: g.device = trimmed(g.port); return;
        default: break;
        }
    }
}

}  // namespace zor::reports
