// EXPDOCMENU: a small window in the look of the date menu that asks how many days ahead the
// expiring documents report looks, then prints it.
#include <string>

#include "reports/expiring_documents_report.hpp"
#include "services/screen/screen.hpp"

namespace zor::reports {
namespace {

using namespace zor::screen;

constexpr Attr LABEL = 0x1A;
// The entry's place in the window's field list, counted from 1; the hidden field comes first.
constexpr int DAYS_FIELD = 2;

// The entry is bound to the caller's variable, so days must outlive the window.
WindowDecl daysWindow(std::int16_t& days) {
    return WindowDecl{
        .row = 8,
        .col = 27,
        .height = 7,
        .width = 28,
        .attr = 0x17,
        .help = "expdochlp",
        .items =
            {
                box(1, 1, 7, 28),
                hrule(3, 4, 22),
                bar(2, 4, 22, LABEL),
                screen::text(2, 4, "  EXPIRING DOCUMENTS", LABEL),
                screen::text(4, 4, "[", LABEL),
                screen::text(4, 8, "]", LABEL),
                screen::text(4, 10, "DAYS AHEAD", LABEL),
                bar(6, 4, 22, LABEL),
                screen::text(6, 4, "ENTER=Print  ESC=Leave", LABEL),
            },
        .fields =
            {
                hidden(6, 25),
                entry(4, 5, pic::number("##0", pic::Zero::Shown), bind(days), "expdays"),
            },
    };
}

}  // namespace

void EXPDOCMENU(station::Station& st, ReportEnv& env) {
    Screen& scr = st.screen();
    std::int16_t days = EXPDOC_DAYS_DEFAULT;
    Window win(scr, daysWindow(days));
    scr.cursorOff();
    scr.display();
    scr.select(DAYS_FIELD);
    // Goes round again only after a number out of range; the other paths return.
    for (;;) {
        scr.clearAlerts();
        scr.alert(keys::CTRL_ESC);
        scr.alert(keys::F10);
        const int field = scr.accept();
        const int key = scr.lastKey();
        if (key == keys::CTRL_ESC) return;
        // F10 prints from whichever field is current, so update() comes before days is checked.
        // Another key prints only if accept returned the days field and the key was not ESC.
        if (key == keys::F10) scr.update();
        else if (field != DAYS_FIELD || key == keys::ESC) return;
        // Both ends are accepted: 0 and 365 print, while 366 beeps and puts the user back on the
        // entry.
        if (days < 0 || days > EXPDOC_DAYS_MAX) {
            scr.beep();
            scr.select(DAYS_FIELD);
            continue;
        }
        // Runs while win is still in scope, and one report ends the menu.
        EXPDOCRPT(st, env, days);
        return;
    }
}

}  // namespace zor::reports
