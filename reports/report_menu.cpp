/*
 * Draws the report program's main menu and calls the procedure of each item picked until the menu
 * ends. ReportRun first turns the station's installation settings into the report settings, the
 * printer and the console, and ties them together in its env; REPORTMENU then hands that env to
 * each procedure, so what one item changes in the settings is there for the next. The screen is
 * built from the same item table that the menu loop looks the choice up in, so places, texts and
 * calls stay together.
 */
#include "reports/report_menu.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "reports/screen_report_console.hpp"
#include "services/print/printer.hpp"
#include "services/screen/cp437.hpp"
#include "station/menu_loop.hpp"

namespace zor::reports {
namespace {

using namespace zor::screen;

constexpr Attr BACKGROUND = 0x37;
constexpr Attr SHADOW = 0x07;
constexpr Attr BOX = 0x71;
constexpr Attr HEADING = 0x74;
constexpr Attr HOT_KEY = 0x70;  // the first letter of each command item
constexpr Attr MENU_BAR = 0x0F;
constexpr int COMMAND_ROW = 18;

// The menu field is bound to the caller's `selection`, so that string has to outlive the window
// made from this declaration.
WindowDecl reportMenuScreen(std::string& selection, std::span<const ReportMenuItem> menuItems) {
    std::vector<MenuItem> items;
    std::vector<Item> hotKeys;
    for (const ReportMenuItem& item : menuItems) {
        items.push_back({item.row, item.col, std::string(item.text)});
        // Only items on COMMAND_ROW get a coloured first letter. Its place comes from the item
        // table, so a command moved along the row keeps it, while one moved to another row loses
        // it unless COMMAND_ROW follows.
        if (item.row == COMMAND_ROW) hotKeys.push_back(paint(item.row, item.col, 1, 1, HOT_KEY));
    }
    WindowDecl d{
        .row = 1,
        .col = 1,
        .height = ROWS,
        .width = COLS,
        .attr = 0x17,
        .help = "rpthlp",
        .items =
            {
                bar(1, 1, 80, 0x17),
                screen::text(1, 6, std::string(station::MENU_KEYS), 0x17),
                fill(2, 1, 5, 80, cp437::MEDIUM_SHADE, BACKGROUND),
                fill(7, 1, 1, 5, cp437::MEDIUM_SHADE, BACKGROUND),
                fill(7, 6, 1, 72, cp437::LIGHT_SHADE, SHADOW),
                fill(7, 78, 1, 3, cp437::MEDIUM_SHADE, BACKGROUND),
                fill(8, 1, 11, 5, cp437::MEDIUM_SHADE, BACKGROUND),
                fill(8, 6, 11, 1, cp437::LIGHT_SHADE, SHADOW),
                fill(19, 1, 1, 6, cp437::MEDIUM_SHADE, BACKGROUND),
                fill(20, 1, 5, 80, cp437::MEDIUM_SHADE, BACKGROUND),
                fill(8, 7, 12, 74, ' ', BOX),
                box(8, 7, 12, 74, Line::Single, BOX),
                vrule(8, 32, 12, Line::Single, BOX),
                vrule(8, 57, 12, Line::Single, BOX),
                hrule(10, 7, 74, Line::Single, BOX),
                hrule(17, 7, 74, Line::Single, BOX),
                bar(9, 9, 22, HEADING),
                screen::text(9, 9, "PAYABLE AND RECEIVABLE", HEADING),
                bar(9, 35, 19, HEADING),
                screen::text(9, 35, "CUSTOMERS AND RATES", HEADING),
                bar(9, 62, 12, HEADING),
                screen::text(9, 63, "OTHER LISTS", HEADING),
                bar(25, 1, 80, 0x17),
            },
        .fields = {hidden(25, 72), hidden(25, 72), menu(bind(selection, 32), std::move(items), ITEM_WIDTH, MENU_BAR)},
    };
    // The letters are appended last, behind the box fill and the bars in the list, because they
    // colour cells inside the area that the fill covers.
    d.items.insert(d.items.end(), hotKeys.begin(), hotKeys.end());
    return d;
}

// Texts of the report settings are kept to their widths.
std::string cut(const std::string& text, std::size_t width) { return text.substr(0, width); }

// Settings that cannot be loaded end in an exception carrying the loader's own message, so no
// ReportRun comes to exist with blank printers or company.
station::Settings installationSettings(const station::Station& st) {
    station::SettingsResult loaded = st.installation();
    if (!loaded.ok()) throw std::runtime_error(loaded.error);
    return std::move(loaded.settings);
}

}  // namespace

ReportRun::ReportRun(station::Station& st) : ReportRun(st, installationSettings(st)) {}

// Members are built in the order they are declared: settings, printer, console, then env, which
// refers to the three before it. That is also why a ReportRun cannot be copied. The texts are cut
// here to the widths ReportSettings gives; a state of "TEXAS" would be kept as "TE".
ReportRun::ReportRun(station::Station& st, const station::Settings& installation)
    : printer(installation.printers, st.env.dataDir()), console(st.screen()) {
    settings.company = cut(installation.company.name, 32);
    settings.city = cut(installation.company.city, 25);
    settings.state = cut(installation.company.state, 2);
}

void REPORTMENU(station::Station& st) {
    ReportRun run(st);
    REPORTMENU(st, run.env);
}

void REPORTMENU(station::Station& st, ReportEnv& env, std::span<const ReportMenuItem> menuItems) {
    // Callers may pass their own table, whose length the compiler cannot check, so it is compared
    // here with the number of the exit item.
    if (menuItems.size() != REPORTMENU_EXIT) throw std::logic_error("the report menu has twenty-one items");
    std::string selection;
    station::runItemMenu<ReportMenuItem>(st.screen(), reportMenuScreen(selection, menuItems), selection, {}, menuItems,
                                         [&](const ReportMenuItem& item) {
                                             if (item.procedure) item.procedure(st, env);
                                         });
}

}  // namespace zor::reports
