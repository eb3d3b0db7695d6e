/*
 * Shows two date entries above a list of reports and runs the procedure of the item picked. The
 * entries are bound to the start and end date in the settings, so a typed range reaches the
 * reports through the environment they are handed. The window and the menu loop share one
 * selection string, which lives as long as the DATEMENU call.
 */
#include "reports/date_menu.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "services/screen/cp437.hpp"
#include "station/menu_loop.hpp"

namespace zor::reports {
namespace {

using namespace zor::screen;

constexpr Attr LABEL = 0x1A;
constexpr int FIRST_ITEM_ROW = 7;
constexpr int ITEM_COL = 4;
// Places in the field list of dateMenuWindow, counted from 1: the menu is fifth, the hidden field
// before it fourth. Adding or moving a field there means changing these numbers.
constexpr station::MenuFields FIELDS{.first = 1, .preMenu = 4, .menu = 5};

WindowDecl dateMenuWindow(ReportSettings& g, std::string& selection, std::span<const DateMenuItem> menuItems) {
    const std::string select = station::selectUpDown(", ENTER");
    std::vector<MenuItem> items;
    // Nine items take rows 7 to 15, which ends just above the rule on row 16.
    int row = FIRST_ITEM_ROW;
    for (const DateMenuItem& item : menuItems) items.push_back({row++, ITEM_COL, std::string(item.text)});
    return WindowDecl{
        .row = 4,
        .col = 27,
        .height = 18,
        .width = 28,
        .attr = 0x17,
        .help = "datehlp",
        .items =
            {
                box(1, 1, 18, 28),
                hrule(3, 4, 22),
                hrule(6, 4, 22),
                hrule(16, 4, 22),
                bar(2, 4, 22, LABEL),
                screen::text(2, 4, "BILLDATE RANGE REPORTS", LABEL),
                screen::text(4, 4, "[", LABEL),
                screen::text(4, 13, "]", LABEL),
                screen::text(4, 15, "START DATE", LABEL),
                screen::text(5, 4, "[", LABEL),
                screen::text(5, 13, "]", LABEL),
                screen::text(5, 15, "END DATE", LABEL),
                bar(17, 4, 21, LABEL),
                screen::text(17, 4, select, LABEL),
            },
        .fields =
            {
                hidden(17, 20),
                entry(4, 5, pic::date("#0/00/00"), bindDate(g.startDate)),
                entry(5, 5, pic::date("#0/00/00"), bindDate(g.endDate)),
                hidden(5, 13),
                menu(bind(selection, 32), std::move(items)),
            },
    };
}

}  // namespace

void DATEMENU(station::Station& st, ReportEnv& env) { DATEMENU(st, env, DATEMENU_ITEMS); }

void DATEMENU(station::Station& st, ReportEnv& env, std::span<const DateMenuItem> menuItems) {
    // Only the count is checked, before a window is built; that the ninth item is the exit is left
    // to the table's owner.
    if (menuItems.size() != DATEMENU_EXIT) throw std::logic_error("the date menu has nine items");
    std::string selection;
    station::runItemMenu<DateMenuItem>(st.screen(), dateMenuWindow(env.settings, selection, menuItems), selection,
                                       FIELDS, menuItems, [&](const DateMenuItem& item) {
                                           if (item.procedure) item.procedure(st, env);
                                       });
}

}  // namespace zor::reports
