// The browse tables of the small base files. Labels and trailer types are lists of texts
// with no number: an add opens the form on a cleared buffer and writes nothing beforehand.
// The pay-to companies are numbered like the other base files.
#include "basefiles/small_file_browses.hpp"

#include "basefiles/browse_engine.hpp"
#include "basefiles/browse_standard.hpp"
#include "basefiles/form_small_files.hpp"

namespace zor::basefiles {
namespace {

using station::Station;
using namespace screen;

// The label and trailer type lists use the grey pair, the pay-to list the other one.
constexpr Attr LIST_WINDOW_ATTR = 0x70;  // black on light grey
constexpr Attr LIST_BAR_ATTR = 0x1F;     // the selection bar over a grey list
constexpr Attr PAYTO_WINDOW_ATTR = 0x17;
constexpr Attr PAYTO_BAR_ATTR = 0x1F;
// PAYTO_BAR_ATTR with the top bit set (0x1F + 0x80 = 0x9F), so the mark matches the bar it stands
// on.
constexpr Attr BLINKING_BANG_ATTR = 0x9F;

}  // namespace

// The lambda runs once, on the first call, and later calls get the same object. Members it does
// not set keep the defaults of BrowseDecl.
const BrowseDecl& SHOWLABEL_BROWSE() {
    static const BrowseDecl d = [] {
        BrowseDecl b;
        b.name = "SHOWLABEL";
        b.layout = &data::LABELS;
        b.listKey = data::LAB_LABELKEY;
        // The text takes columns 4 to 28, inside the bar, which runs from 3 to 29.
        b.columns = {{4, fieldNamed(data::LABELS, "LABEL"), pic::text(25)}};
        b.window.row = 0;  // beside the field it serves
        b.window.height = 15;
        b.window.width = 31;
        b.window.attr = LIST_WINDOW_ATTR;
        b.window.help = "t";
        b.window.items = {
            box(1, 1, 15, 31),
            hrule(5, 1, 31, Line::Double),
            hrule(13, 1, 31),
            text(2, 5, "LABELS AND DESCRIPTIONS"),
            text(4, 3, "["),
            text(4, 29, "]"),
            text(14, 4, "NOT IN TABLE?  INS = ADD"),
        };
        // Seven lines from row 6 fill rows 6 to 12, exactly the space between the rules in rows 5
        // and 13. A new page size needs the lower rule, the text under it and the window height
        // moved too.
        b.listRow = 6;
        b.barCol = 3;
        b.barWidth = 27;
        b.pageSize = 7;
        b.barAttr = LIST_BAR_ATTR;
        // Row 4, from column 4, 25 characters: it fills the gap between the brackets in columns 3
        // and 29 and is as wide as the listed text.
        b.locator = LocatorDecl{4, 4, 25};
        b.firstFieldRow = b.preBarFieldRow = 4;
        b.firstFieldCol = b.preBarFieldCol = 29;
        b.addRule = AddRule::Plain;
        b.form = UPDLABEL;
        return b;
    }();
    return d;
}

// Laid out like the label list but narrower, and built once in the same way. The widths hang
// together: 8 characters from column 5 for both the listed type and the locator, between brackets
// in columns 4 and 13.
const BrowseDecl& SHOTRLR_BROWSE() {
    static const BrowseDecl d = [] {
        BrowseDecl b;
        b.name = "SHOTRLR";
        b.layout = &data::TRLRTYPE;
        b.listKey = data::TTY_TYPEKEY;
        b.columns = {{5, fieldNamed(data::TRLRTYPE, "TRLRTYPE"), pic::text(8)}};
        b.window.row = 0;  // beside the field it serves
        b.window.height = 14;
        b.window.width = 16;
        b.window.attr = LIST_WINDOW_ATTR;
        b.window.items = {
            box(1, 1, 14, 16),          hrule(5, 1, 16, Line::Double), hrule(12, 1, 16),
            text(2, 3, "TRAILER TYPE"), text(3, 6, "UPDATE"),          text(4, 4, "["),
            text(4, 13, "]"),           text(13, 4, "INS = ADD"),
        };
        // Six lines from row 6 end in row 11, just above the rule in row 12.
        b.listRow = 6;
        b.barCol = 4;
        b.barWidth = 10;
        b.pageSize = 6;
        b.barAttr = LIST_BAR_ATTR;
        b.locator = LocatorDecl{4, 5, 8};
        b.firstFieldRow = b.preBarFieldRow = 4;
        b.firstFieldCol = b.preBarFieldCol = 13;
        b.addRule = AddRule::Plain;
        b.form = UPDTRLRTYP;
        return b;
    }();
    return d;
}

// Listed by company name but numbered by code, so it uses two keys of the file: PTO_NAMEKEY for
// the order of the list and PTO_CODEKEY for the numbers.
const BrowseDecl& SHOPAYCODE_BROWSE() {
    static const BrowseDecl d = [] {
        const files::FileLayout& layout = data::PAYTO;
        BrowseDecl b;
        b.name = "SHOPAYCODE";
        b.layout = &data::PAYTO;
        b.listKey = data::PTO_NAMEKEY;
        // The columns end at 7, 39 and 71, within the bar, which covers 2 to 72.
        b.columns = {
            {3, fieldNamed(layout, "CODE"), pic::number("####0")},
            {10, fieldNamed(layout, "COMPANY"), pic::text(30)},
            {42, fieldNamed(layout, "ADDRESS"), pic::text(30)},
        };
        b.window.row = 7;
        b.window.col = 4;
        b.window.height = 13;
        b.window.width = 75;
        b.window.attr = PAYTO_WINDOW_ATTR;
        // Texts first, then the bars painted over them; the blinking mark last, in its own colours.
        b.window.items = {
            box(1, 1, 13, 75),
            hrule(5, 1, 75, Line::Double),
            hrule(11, 1, 75),
            text(2, 31, "PAY TO COMPANY"),
            text(4, 4, "["),
            text(4, 35, "] COMPANY NAME"),
            text(12, 5, "This is the company and address to RECEIVE payment on your frt. bills."),
            bar(2, 3, 71, PAYTO_BAR_ATTR),
            bar(4, 4, 1, PAYTO_BAR_ATTR),
            bar(4, 35, 23, PAYTO_BAR_ATTR),
            bar(12, 4, 71, PAYTO_BAR_ATTR),
            text(12, 3, "!", BLINKING_BANG_ATTR),
        };
        // Five lines from row 6 end in row 10, above the rule in row 11.
        b.listRow = 6;
        b.barCol = 2;
        b.barWidth = 71;
        b.pageSize = 5;
        // Takes 30 characters, the width of the company column, and ends right before the bracket
        // in column 35.
        b.locator = LocatorDecl{4, 5, 30};
        b.firstFieldRow = b.preBarFieldRow = 4;
        b.firstFieldCol = b.preBarFieldCol = 35;
        b.addRule = AddRule::NextNumber;
        // The key and the field must belong together: CODE is the field that numbers a new
        // company, and numbering starts at 1.
        b.number = NumberDecl{data::PTO_CODEKEY, fieldNamed(layout, "CODE"), 1};
        b.form = UPDPAYCODE;
        return b;
    }();
    return d;
}

// These three take only the station, so they also fit LookupProc: the rate form hands SHOWLABEL to
// labelLookup for its commodity field.
void SHOWLABEL(Station& st) { runBrowse(st, SHOWLABEL_BROWSE()); }
void SHOTRLR(Station& st) { runBrowse(st, SHOTRLR_BROWSE()); }
void SHOPAYCODE(Station& st) { runBrowse(st, SHOPAYCODE_BROWSE()); }

}  // namespace zor::basefiles
