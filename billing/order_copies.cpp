/*
 * Makes new orders out of the one in the station's buffers. F7COPY asks how many, copyOrder keeps
 * ORD and ORX aside and calls addCopy for each, and addCopy takes the next PRO number, fills both
 * buffers and adds the two records as one unit. The buffers serve as work space throughout, so the
 * source has to be held outside them until copyOrder puts it back.
 */
#include "billing/order_copies.hpp"

#include <cstring>
#include <string>

#include "billing/order_browse.hpp"
#include "billing/yes_no.hpp"
#include "station/file_stop.hpp"

namespace zor::billing {
namespace {

using namespace screen;
namespace keys = screen::keys;

// Goes by the field's name: three characters, F and then a digit, so F07 is left out of a copy and
// FAX is not.
bool unusedField(const files::FieldDesc& f) {
    return f.name.size() == 3 && f.name[0] == 'F' && f.name[1] >= '0' && f.name[1] <= '9';
}

// The copy of `source` that a new order with this PRO number starts from.
data::OrdersRecord copyOf(station::Station& st, const data::OrdersRecord& source, std::int32_t pro) {
    // Clearing gives the skipped fields their empty values, and it wipes ORD, so source must not
    // refer to that buffer.
    st.orders.clear();
    data::OrdersRecord copy = st.ORD;
    const auto* from = reinterpret_cast<const unsigned char*>(&source);
    auto* to = reinterpret_cast<unsigned char*>(&copy);
    for (const files::FieldDesc& f : data::ORDERS.fields)
        if (!unusedField(f)) std::memcpy(to + f.offset, from + f.offset, f.size);
    // These have to follow the loop, which has just filled them from the source.
    copy.PRONUM = pro;
    copy.BOOKDATE = Screen::today();
    copy.PUDATE = Screen::today();
    copy.BILLDATE = 0;
    copy.AMTPAID = Decimal(0);
    copy.READYBILL = "NO";
    return copy;
}

// Reads the last order by PRO number into ORD and adds one: after 100007 comes 100008, after 523
// comes 100001. An empty file gives the first number, another file error 0.
std::int32_t nextProNumber(station::Station& st) {
    st.orders.set(data::ORD_PROKEY);
    st.orders.previous();
    if (st.orders.error() == files::RECORD_NOT_FOUND) return FIRST_PRO_NUMBER;
    if (st.orders.error() != files::OK) return 0;
    return std::max(st.ORD.PRONUM.value() + 1, FIRST_PRO_NUMBER);
}

// One copy and its companion in one commit: the PRO number written, 0 when a file error
// stopped it (shown in the stop window).
std::int32_t addCopy(station::Station& st, const data::OrdersRecord& source, const data::OrderExtrasRecord& extras) {
    for (;;) {
        const std::int32_t pro = nextProNumber(st);
        if (pro == 0) return station::stopFor(st.screen(), st.orders), 0;
        st.ORD = copyOf(st, source, pro);
        st.ORX = extras;
        st.ORX.PRONUM = pro;
        st.ORX.DELDATE = 0;
        st.orders.beginUnit();
        st.orders.add();
        if (st.orders.error() == files::OK) st.orderExtras.add();
        // The order's error goes first, because the companion is not tried after it; both are read
        // before the unit is abandoned.
        const int failed = st.orders.error() ? st.orders.error() : st.orderExtras.error();
        const std::string text = st.orders.error() ? st.orders.errorText() : st.orderExtras.errorText();
        if (failed) {
            st.orders.abandonUnit();
            if (failed == files::DUPLICATE_KEY) continue;  // another station took the number
            return st.screen().stop(text, station::onEnterFor(st.orders)), 0;
        }
        st.orders.commitUnit();
        if (st.orders.error() == files::OK) return pro;
        station::stopFor(st.screen(), st.orders);
        return 0;
    }
}

int askCopies(Screen& scr) {
    std::int16_t copies = 1;
    WindowDecl d{
        .row = 10,
        .col = 28,
        .height = 5,
        .width = 26,
        .attr = 0x4F,
        .help = "billcopy",
        .items = {box(1, 1, 5, 26, Line::Double), text(3, 4, HOW_MANY_COPIES_TEXT)},
        .fields = {hidden(3, 24), entry(3, 21, pic::number("#0"), bind(copies), "billcopy")},
    };
    Window window(scr, d);
    scr.cursorOff();
    for (;;) {
        scr.clearAlerts();
        scr.alert(keys::CTRL_ESC);
        const int field = scr.accept();
        const int key = scr.lastKey();
        if (key == keys::CTRL_ESC || key == keys::ESC) return 0;
        // Field 1 is the hidden one; the number is checked once the entry, field 2, is finished.
        if (field != 2) continue;
        if (copies >= 1 && copies <= 99) return copies;
        scr.beep();
        scr.select(2);
    }
}

}  // namespace

std::vector<std::int32_t> copyOrder(station::Station& st, int copies) {
    const data::OrdersRecord source = st.ORD;
    const data::OrderExtrasRecord extras = st.ORX;
    std::vector<std::int32_t> made;
    for (int i = 0; i < copies; ++i) {
        const std::int32_t pro = addCopy(st, source, extras);
        // The copies already committed stay; made tells how far it got.
        if (pro == 0) break;
        made.push_back(pro);
    }
    st.ORD = source;
    st.ORX = extras;
    return made;
}

void F7COPY(station::Station& st) {
    const int copies = askCopies(st.screen());
    if (copies == 0) return;
    const auto made = copyOrder(st, copies);
    if (made.empty()) return;
    tell(st.screen(),
         made.size() == 1 ? "COPY MADE: PRO " + std::to_string(made.front())
                          : std::to_string(made.size()) + " COPIES MADE: PRO " + std::to_string(made.front()) + " TO " +
                                std::to_string(made.back()),
         "billcopy");
}

}  // namespace zor::billing
