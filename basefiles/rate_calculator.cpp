// The rate calculator's window and accept loop: the rate record's values and the results
// are shown through one table of display cells on every pass; the five entries are the
// station's CALC.
#include <functional>
#include <vector>

#include "basefiles/rate_calculator.hpp"

namespace zor::basefiles {
namespace {

namespace keys = screen::keys;
using screen::Picture;

// These attributes reach the screen in two ways: WINDOW_ATTR is the window's default, the others
// colour single fields and the areas of colourAreas(). BLINK_ATTR is TITLE_ATTR with the top bit
// set (0x1E + 0x80 = 0x9E).
constexpr screen::Attr WINDOW_ATTR = 0x17;
constexpr screen::Attr VALUE_ATTR = 0x1F;
constexpr screen::Attr TITLE_ATTR = 0x1E;
constexpr screen::Attr BLINK_ATTR = 0x9E;

// The numbers are positions in the .fields list of calculatorWindow, counted from 1, because
// accept() reports a field by its position. A field added or moved there needs the same change
// here, or the switch in RATECALCII acts on the wrong field. FIRST and LAST are the hidden fields
// around the entries and the prompt.
enum CalcField { FIRST = 1, WEIGHT, UNDER_BREAK, UNDER_RATE, OVER_BREAK, OVER_RATE, FINISHED_PROMPT, LAST };

// A shown value: where, through which mask, and what it shows on this pass.
struct DisplayCell {
    // Same coordinates as the window's texts: FLAT has its label at row 4, column 4 and its value
    // at row 4, column 9.
    int row, col;
    Picture picture;
    // Gets both sources, so one table can mix values of RAT with results. The station is passed in
    // on each call and not captured, since the table is static and is shared by later calls.
    std::function<Decimal(const station::Station&, const RateCalcResults&)> value;
};

using R = RateCalcResults;
using S = station::Station;

// Built on the first call and reused. Rows 4 and 5 and the miles in row 7 come from the rate
// record; the other cells come from the results of the current pass. Whole numbers such as MILES
// and breakToUse are wrapped in Decimal because a cell has a single value type.
const std::vector<DisplayCell>& displayCells() {
    static const std::vector<DisplayCell> cells = {
        {4, 9, screen::pic::number("$#,##0"), [](const S& st, const R&) { return st.RAT.FLAT.value(); }},
        {4, 22, screen::pic::number(".00"), [](const S& st, const R&) { return st.RAT.FSUR.value(); }},
        {4, 32, screen::pic::number("$#0.00"), [](const S& st, const R&) { return st.RAT.RPM.value(); }},
        {4, 46, screen::pic::number("$##0.00"), [](const S& st, const R&) { return st.RAT.STOP.value(); }},
        {4, 58, screen::pic::number("$##0.00"), [](const S& st, const R&) { return st.RAT.R5M.value(); }},
        {5, 8, screen::pic::number("$##0.00"), [](const S& st, const R&) { return st.RAT.R10M.value(); }},
        {5, 21, screen::pic::number("$##0.00"), [](const S& st, const R&) { return st.RAT.R24M.value(); }},
        {5, 34, screen::pic::number("$##0.00"), [](const S& st, const R&) { return st.RAT.R30M.value(); }},
        {5, 47, screen::pic::number("$##0.00"), [](const S& st, const R&) { return st.RAT.R36M.value(); }},
        {5, 59, screen::pic::number("$##0.00"), [](const S& st, const R&) { return st.RAT.R40M.value(); }},
        {7, 27, screen::pic::number("#,##0"), [](const S& st, const R&) { return Decimal(st.RAT.MILES.value()); }},
        {7, 56, screen::pic::number("$##,##0.00"), [](const S&, const R& r) { return r.low; }},
        {8, 56, screen::pic::number("$##,##0.00"), [](const S&, const R& r) { return r.high; }},
        {9, 56, screen::pic::number("$##,##0.00"), [](const S&, const R& r) { return r.minimumCharge; }},
        {10, 56, screen::pic::number("$##,##0.00"), [](const S&, const R& r) { return r.truckload; }},
        {12, 64, screen::pic::number("#0"), [](const S&, const R& r) { return Decimal(r.breakToUse); }},
        {13, 59, screen::pic::number("$##0.00"), [](const S&, const R& r) { return r.rateToUse; }},
        {14, 60, screen::pic::number("$#0.00"), [](const S&, const R& r) { return r.ratePerMile; }},
    };
    return cells;
}

// Painted over the default colour after every pass, since showing a value writes it in the
// window's colour.
const std::vector<screen::Item>& colourAreas() {
    using screen::paint;
    // Each area is row, column, height, width and attribute. The area at 7, 25 is 6 rows by 7
    // columns, so it covers the miles and the five entries below them. The list is used twice: as
    // the last items of the window, over its texts, and again in recalculate.
    static const std::vector<screen::Item> areas = {
        paint(2, 15, 1, 41, TITLE_ATTR), paint(2, 56, 1, 1, BLINK_ATTR), paint(4, 8, 2, 4, VALUE_ATTR),
        paint(4, 21, 2, 7, VALUE_ATTR),  paint(4, 32, 1, 1, VALUE_ATTR), paint(4, 46, 1, 1, VALUE_ATTR),
        paint(4, 58, 1, 1, VALUE_ATTR),  paint(5, 34, 1, 1, VALUE_ATTR), paint(5, 47, 1, 1, VALUE_ATTR),
        paint(5, 59, 1, 1, VALUE_ATTR),  paint(7, 25, 6, 7, VALUE_ATTR), paint(7, 56, 4, 1, VALUE_ATTR),
        paint(12, 59, 3, 7, VALUE_ATTR),
    };
    return areas;
}

// The entries are bound to the station's CALC, so the declaration must not outlive the station.
screen::WindowDecl calculatorWindow(station::Station& st) {
    using namespace screen;
    // A reference, not a copy: the entries have to write into the same CALC that recalculate
    // reads, and the values have to be there when the calculator is opened again.
    station::Station::RateCalcEntries& c = st.CALC;
    // clang-format off
    WindowDecl w{
        .row = 9,
        .col = 7,
        .height = 16,
        .width = 68,
        .attr = WINDOW_ATTR,
        .help = "77",
        .items = {
            box(1, 1, 16, 68),
            hrule(6, 1, 68),
            hrule(11, 34, 32),
            hrule(15, 34, 32),
            text(2, 15, "RATE CALCULATOR - CTRL-ESC WHEN FINISHED"),
            text(2, 56, "!"),
            text(4, 4, "FLAT"), text(4, 17, "FSUR"), text(4, 28, "RPM"), text(4, 41, "STOP"), text(4, 55, "5M"),
            text(5, 4, "10M"), text(5, 17, "24M"), text(5, 30, "30M"), text(5, 43, "36M"), text(5, 55, "40M"),
            text(7, 4, "Rate File Miles"),       text(7, 34, "Low Wt Brk Rate x Act"),
            text(8, 4, "Weight To Calc"),        text(8, 34, "Hi Wt Brk Rate x Min"),
            text(9, 4, "Under Actual Wt Break"), text(9, 34, "Minimum Charges"),
            text(10, 4, "Under Actual Rate"),    text(10, 34, "T/L Rate On Actual"),
            text(11, 4, "Over Actual Wt Break"),
            text(12, 4, "Over Actual Rate"),     text(12, 34, "Weight Break To Use"),
            text(13, 34, "Rate To Use"),
            text(14, 34, "Minimum Rate Per Mile"),
        },
        .fields = {
            hidden(14, 66),
            withAttr(entry(8, 25, pic::number("###,##0"), bind(c.CALCWEIGHT)), VALUE_ATTR),
            withAttr(entry(9, 30, pic::number("#0"), bind(c.UNDERBREAK)), VALUE_ATTR),
            withAttr(entry(10, 28, pic::number("###0"), bind(c.UNDERRATE)), VALUE_ATTR),
            withAttr(entry(11, 30, pic::number("#0"), bind(c.OVERBREAK)), VALUE_ATTR),
            withAttr(entry(12, 28, pic::number("###0"), bind(c.OVERRATE)), VALUE_ATTR),
            prompt(15, 4, "CTRL-ESC WHEN FINISHED", TITLE_ATTR),
            hidden(15, 26),
        },
    };
    // clang-format on
    w.items.insert(w.items.end(), colourAreas().begin(), colourAreas().end());
    return w;
}

// One pass: compute from CALC and RAT, show the cells, then paint. Painting has to come last, or
// the values just shown would keep the window's colour.
void recalculate(station::Station& st) {
    screen::Screen& scr = st.screen();
    // Example: weight 18000, under break 10 at 500, over break 20 at 400, no rate per mile on
    // file, 400 miles. The low charge is 900.00 and the high one 800.00, so the minimum charge is
    // 800.00, the break to use 20 and the rate 4.00. The rate per mile is 4.00 x 20 x 10 / 400 =
    // 2.00. Truckload stays 0, as 18000 is not above 20000.
    const RateCalcResults r = calculateRates(st.CALC, st.RAT.RPM.value(), st.RAT.MILES.value());
    for (const DisplayCell& cell : displayCells()) scr.show(cell.row, cell.col, cell.value(st, r), cell.picture);
    for (const screen::Item& a : colourAreas()) scr.paintAttr(a.row, a.col, a.height, a.width, a.attr);
}

}  // namespace

void RATECALCII(station::Station& st) {
    screen::Screen& scr = st.screen();
    screen::Window window(scr, calculatorWindow(st));
    scr.cursorOff();
    scr.display();
    for (;;) {
        // Runs before accept(), so the results are on screen when the calculator opens and follow
        // each completed entry.
        recalculate(st);
        scr.clearAlerts();
        scr.alert(keys::F10);
        scr.alert(keys::CTRL_ESC);
        const int field = scr.accept();
        const int key = scr.lastKey();
        // Tested before the field is looked at, so the calculator closes from whichever field the
        // cursor is in.
        if (key == keys::CTRL_ESC) return;
        if (key == keys::F10) {
            // Takes what is typed and completes every remaining field: the last one ends it.
            scr.update();
            // Selecting the current field first makes the completion start where the user is and
            // not at the first entry.
            scr.select(scr.field());
            scr.selectAll();
            continue;
        }
        switch (field) {
        case FIRST:
            // Reached again only by Esc in the weight entry.
            if (key == keys::ESC) return;
            break;
        case FINISHED_PROMPT:
            // Enter moves on to the hidden last field, which closes the calculator. A key not
            // named here beeps and leaves the cursor on the prompt.
            if (key != keys::ENTER && key != keys::F10 && key != keys::NONE) {
                scr.beep();
                scr.select(FINISHED_PROMPT);
            }
            break;
        case LAST: return;
        default: break;  // an entry: its value is in CALC, the pass shows the new results
        }
    }
}

}  // namespace zor::basefiles
