/*
 * Declares the freight-bill list and runs it on the shared browse engine. The declaration gives
 * the columns, the window, the locator, the numbering of new orders and the form that edits them.
 * Its one key handler, F7, loads the chosen order and its companion record, lets F7COPY work on
 * the two and then redraws the list.
 */
#include "billing/order_browse.hpp"

#include "basefiles/browse_engine.hpp"
#include "basefiles/browse_standard.hpp"
#include "billing/order_copies.hpp"
#include "billing/order_form.hpp"
#include "billing/party_names.hpp"

namespace zor::billing {
namespace {

using namespace screen;
using basefiles::fieldNamed;

constexpr Attr WINDOW_ATTR = 0x17;
constexpr Attr BAR_ATTR = 0x1F;

// Returns the declaration by value; the columns that show names or amounts carry functions that
// work on the order in the station's buffer at the time of drawing.
basefiles::BrowseDecl orderBrowse() {
    const files::FileLayout& L = data::ORDERS;
    basefiles::BrowseDecl d;
    d.name = "SHOWORD";
    d.layout = &L;
    d.listKey = data::ORD_PROKEY;
    d.columns = {
        {3, fieldNamed(L, "PRONUM"), pic::number("#####0")},
        {11, fieldNamed(L, "BOOKDATE"), pic::date()},
        {21, fieldNamed(L, "SHIPACCT"), pic::text(16),
         [](station::Station& st) { return accountName(st, st.ORD.SHIPACCT.value(), 16); }},
        {38, fieldNamed(L, "CONSACCT"), pic::text(16),
         [](station::Station& st) { return accountName(st, st.ORD.CONSACCT.value(), 16); }},
        {55, fieldNamed(L, "TOTALBILL"), pic::number("###,##0.00"),
         [](station::Station& st) { return pic::number("###,##0.00").formatNumber(st.ORD.TOTALBILL.value()); }},
        {66, fieldNamed(L, "READYBILL"), pic::text(3)},
        {71, fieldNamed(L, "BILLDATE"), pic::date()},
    };
    WindowDecl& w = d.window;
    w.row = 2;
    w.col = 1;
    w.height = 22;
    w.width = 80;
    w.attr = WINDOW_ATTR;
    w.help = "billbrowse";
    w.items = {
        box(1, 1, 22, 80),
        hrule(7, 1, 80, Line::Double),
        text(2, 31, "FREIGHT BILLS UPDATE"),
        text(4, 3, "["),
        text(4, 10, "] PRO NUMBER"),
        text(6, 3, "PRO    BOOKED    SHIPPER          CONSIGNEE         TOTAL BILL RDY  BILLED"),
        text(21, 3, "Ins=Add  Enter=Change  Del=Delete  F7=Copy  Esc=Exit"),
        bar(2, 30, 22, BAR_ATTR),
        bar(4, 3, 1, BAR_ATTR),
        bar(4, 10, 12, BAR_ATTR),
        bar(6, 3, 76, BAR_ATTR),
    };
    // Twelve entries from row 8 fill rows 8 to 19, clear of the key help in row 21.
    d.listRow = 8;
    d.barCol = 2;
    // Columns 2 to 79, just inside the box of 80.
    d.barWidth = 78;
    d.pageSize = 12;
    // Six digits from column 4 fill columns 4 to 9, exactly between the brackets drawn at 3 and
    // 10.
    d.locator = basefiles::LocatorDecl{.row = 4, .col = 4, .length = 6, .digits = true};
    d.firstFieldRow = d.preBarFieldRow = 4;
    d.firstFieldCol = d.preBarFieldCol = 22;
    d.role = basefiles::BrowseRole::Maintenance;
    d.addRule = basefiles::AddRule::NextNumber;
    d.number = basefiles::NumberDecl{data::ORD_PROKEY, fieldNamed(L, "PRONUM"), FIRST_PRO_NUMBER};
    d.form = UPDORD;
    d.onKey = [](basefiles::Browse& b, int key) {
        // False leaves the key to the browse; true says it was dealt with here.
        if (key != keys::F7) return false;
        station::Station& st = b.station();
        // With an empty list or a record that cannot be read, F7 is taken but copies nothing.
        if (b.entries().empty() || !b.getRecord()) return true;
        // The companion is found by the PRO number of the order getRecord has just loaded; both
        // buffers must be filled before F7COPY.
        st.orderExtras.clear();
        st.ORX.PRONUM = st.ORD.PRONUM.value();
        st.orderExtras.get(data::ORX_PROKEY);
        if (st.orderExtras.error() != files::OK) {  // an outside order: no companion to copy
            st.orderExtras.clear();
            // The clear wiped the number too, so it is set again to match the order.
            st.ORX.PRONUM = st.ORD.PRONUM.value();
        }
        F7COPY(st);
        // Read after F7COPY, so the list is redrawn around the order which that call left current.
        b.setPositionToShow(st.orders.pointer());
        b.samePage();
        return true;
    };
    return d;
}

}  // namespace

const basefiles::BrowseDecl& SHOWORD_BROWSE() {
    // Built once, on first use; callers share this one object and must not outlast the program
    // with it.
    static const basefiles::BrowseDecl d = orderBrowse();
    return d;
}

void SHOWORD(station::Station& st) { basefiles::runBrowse(st, SHOWORD_BROWSE()); }

}  // namespace zor::billing
