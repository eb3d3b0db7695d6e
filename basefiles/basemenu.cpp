/*
 * Builds a full-screen menu from a table of items and runs the procedure of the item that was
 * chosen. BASEMENU fixes the title and help topic, adds a note about documents that have run out
 * or are due, and hands over to runMainMenu, which also serves menus under other titles. There the
 * table is checked, baseMenuScreen turns it into a window declaration, and station::runItemMenu
 * drives the two together through one shared selection string.
 */
#include "basefiles/basemenu.hpp"

#include <stdexcept>
#include <string>

#include "services/screen/cp437.hpp"
#include "station/expiring_documents.hpp"
#include "station/menu_loop.hpp"

namespace zor::basefiles {
namespace {

using namespace zor::screen;

// These numbers follow the order of .fields in baseMenuScreen: two hidden fields, then the menu.
// Change both together.
constexpr int FIRST_FIELD = 1;
constexpr int PRE_MENU_FIELD = 2;
constexpr int MENU_FIELD = 3;
constexpr Attr MENU_BAR = 0x1F;  // bright white on blue over the items

// "n EXPIRED - m DUE" when a driver's or carrier's document has run out or is due, else "".
std::string documentsDue(station::Station& st) {
    if (!st.drivers.isOpen() || !st.brokers.isOpen()) return {};  // a test's menu without the files
    const station::DueCounts counts = station::countDueDocuments(st, Screen::today(), station::warningDaysAhead(st));
    if (counts.expired == 0 && counts.due == 0) return {};
    return std::to_string(counts.expired) + " EXPIRED - " + std::to_string(counts.due) + " DUE";
}

WindowDecl baseMenuScreen(std::string& selection, const MainMenuLook& look, std::span<const BaseMenuItem> menuItems) {
    const std::string select = station::selectUpDown(", <Enter>");
    std::vector<MenuItem> items;
    int row = 9;
    // Items take one row each from row 9, so eleven end on row 19, just above the rule on row 20;
    // runMainMenu refuses more.
    for (const BaseMenuItem& item : menuItems) items.push_back({row++, 34, std::string(item.text)});
    return WindowDecl{
        .row = 1,
        .col = 1,
        .height = ROWS,
        .width = COLS,
        .attr = 0x71,
        .help = std::string(look.help),
        .items =
            {
                bar(1, 1, 80, 0x17),
                text(1, 6, std::string(station::MENU_KEYS), 0x17),
                fill(2, 1, 23, 80, cp437::MEDIUM_SHADE, 0x37),
                fill(5, 30, 1, 27, cp437::LIGHT_SHADE, 0x07),
                fill(6, 30, 16, 1, cp437::LIGHT_SHADE, 0x07),
                fill(6, 31, 17, 28, ' ', 0x71),
                box(6, 31, 17, 28, Line::Single, 0x71),
                bar(7, 37, 18, 0x74),
                text(7, 37 + (static_cast<int>(15 - look.title.size())) / 2, look.title, 0x74),
                hrule(8, 34, 21, Line::Single, 0x71),
                hrule(20, 34, 21, Line::Single, 0x71),
                bar(21, 35, 19, 0x74),
                text(21, 36, select, 0x74),
                bar(25, 1, 80, 0x17),
                text(25, COLS - static_cast<int>(look.bottomNote.size()), look.bottomNote, 0x17),
            },
        .fields = {hidden(25, 72), hidden(25, 72), menu(bind(selection, 32), std::move(items), 21, MENU_BAR)},
    };
}

}  // namespace

void BASEMENU(station::Station& st) { BASEMENU(st, BASEMENU_ITEMS); }

void BASEMENU(station::Station& st, std::span<const BaseMenuItem> menuItems) {
    if (menuItems.size() != BASEMENU_EXIT) throw std::logic_error("the base files menu has eleven items");
    // The note is counted once, before the menu opens, so it does not change while the menu runs.
    runMainMenu(st, {"BASE FILES MENU", "admmain", documentsDue(st)}, menuItems);
}

void runMainMenu(station::Station& st, const MainMenuLook& look, std::span<const BaseMenuItem> menuItems) {
    // Only the last item is checked for a missing procedure; an earlier item without one is
    // accepted and does nothing when chosen.
    if (menuItems.empty() || menuItems.size() > 11 || menuItems.back().procedure)
        throw std::logic_error("a main menu has one to eleven items and ends with its exit");
    // Declared here because the window's menu field is bound to it and runItemMenu is given the
    // same string.
    std::string selection;
    station::runItemMenu<BaseMenuItem>(st.screen(), baseMenuScreen(selection, look, menuItems), selection,
                                       {FIRST_FIELD, PRE_MENU_FIELD, MENU_FIELD}, menuItems,
                                       [&](const BaseMenuItem& item) {
                                           if (item.procedure) item.procedure(st);
                                       });
}

}  // namespace zor::basefiles
