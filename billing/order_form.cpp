/*
 * Describes the freight bill's two form pages and runs them on the form engine. UPDORD turns down
 * deleting a billed order, prepares the companion for a new one and runs page 1, which names ORD2
 * as its next page. The entries are bound to the station's ORD and ORX, so the checks see and
 * change the records themselves. Page 2 adds a ChargesState, shared by its checks and its F8 key,
 * to ask before a billed order changes, to keep the total in step with the charges and to hold the
 * pay as text.
 */
#include "billing/order_form.hpp"

#include <cstddef>
#include <cstring>
#include <memory>

#include "basefiles/base_forms.hpp"
#include "basefiles/browses.hpp"
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/lookup_checks.hpp"
#include "basefiles/small_file_browses.hpp"
#include "billing/adding_lookups.hpp"
#include "billing/order_copies.hpp"
#include "billing/order_figures.hpp"
#include "billing/order_rating.hpp"
#include "billing/party_names.hpp"
#include "billing/yes_no.hpp"

namespace zor::billing {
namespace {

using namespace screen;
using namespace basefiles::base_forms;
using basefiles::Check;
using basefiles::CheckContext;
using basefiles::FormPage;
using basefiles::RecordNumber;
using data::OrdersRecord;
using station::Station;

const Picture CODE = pic::number("####0");
const Picture MONEY = pic::number("##,##0.00");
const Picture SIGNED_MONEY = pic::number("-#,###,##0.00");

bool billed(const Station& st) { return st.ORD.BILLDATE.value() != 0; }

// A refusal on the message line: the beep, and the cursor stays.
bool refuse(CheckContext& ctx, const char* text) {
    ctx.st.MESSAGE = text;
    ctx.screen().beep();
    return false;
}

// A blank pick-up date passes, and so does the book date itself.
Check pickupNotBeforeBooked() {
    return [](CheckContext& ctx) {
        const auto& o = ctx.st.ORD;
        if (o.PUDATE.value() != 0 && o.PUDATE.value() < o.BOOKDATE.value())
            return refuse(ctx, PICKUP_BEFORE_BOOKED_TEXT);
        return true;
    };
}

// Compares across the two records, pick-up in ORD and delivery in ORX; with either date blank
// there is nothing to compare.
Check deliveryNotBeforePickup() {
    return [](CheckContext& ctx) {
        const auto pickup = ctx.st.ORD.PUDATE.value(), delivery = ctx.st.ORX.DELDATE.value();
        if (delivery != 0 && pickup != 0 && delivery < pickup) return refuse(ctx, DELIVERY_BEFORE_PICKUP_TEXT);
        return true;
    };
}

// Fills only a zero code, so a bill-to typed by the user stays. It is listed ahead of the account
// lookup, so that the lookup gets the code filled in here.
Check billToDefaultsToShipper() {
    return [](CheckContext& ctx) {
        if (ctx.st.ORD.BILLACCT.value() == 0) {
            ctx.st.ORD.BILLACCT = ctx.st.ORD.SHIPACCT.value();
            ctx.screen().display(ctx.field);
        }
        return true;
    };
}

// Takes y, yes, n and no in either case and stores YES or NO; blank counts as NO. Other text is
// refused with a beep and left in the field as typed.
Check yesOrNo() {
    return [](CheckContext& ctx) {
        auto& ready = ctx.st.ORD.READYBILL;
        std::string typed = ready.trimmed();
        for (char& c : typed) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (typed.empty() || typed == "N") typed = "NO";
        if (typed == "Y") typed = "YES";
        if (typed != "YES" && typed != "NO") {
            ctx.screen().beep();
            return false;
        }
        ready = typed;
        ctx.screen().display(ctx.field);
        return true;
    };
}

// What the charges page keeps while it runs: the order as the page opened (for the billed
// order's confirmation), whether the total follows the charges, and the pay as typed.
struct ChargesState {
    // A byte image of ORD, so the offset of a field in OrdersRecord also finds it here.
    std::vector<unsigned char> opened;
    // One yes covers the later changes on this page too.
    bool confirmed = false;
    bool totalFollows = false;
    // Bound to the entries in place of the packed pay fields, which could not take a percent sign.
    std::string drvPay, tlcPay, brkPay, agtPay;
};

// On a billed order, a change of the field at offset..offset+size asks first; no puts the
// value back and keeps the cursor on the field.
Check billedGuard(std::shared_ptr<ChargesState> s, std::size_t offset, std::size_t size) {
    return [s, offset, size](CheckContext& ctx) {
        auto* now = reinterpret_cast<unsigned char*>(&ctx.st.ORD) + offset;
        // Compares with the value at opening, not the last one typed, so a field set back to it
        // raises no question.
        if (!billed(ctx.st) || s->confirmed || std::memcmp(now, s->opened.data() + offset, size) == 0) return true;
        if (askYesNo(ctx.screen(), BILLED_CHANGE_TEXT, "billbilled")) {
            s->confirmed = true;
            return true;
        }
        std::memcpy(now, s->opened.data() + offset, size);
        ctx.screen().display();
        return false;
    };
}

#define ORD_GUARD(s, FIELD) billedGuard(s, offsetof(OrdersRecord, FIELD), sizeof(OrdersRecord::FIELD))

// Total Bill is the fourth entry listed on page 2 but field 5 on the screen; an entry added or
// moved ahead of it changes this number.
constexpr int TOTAL_FIELD = 5;  // the total bill's field on the charges page

// Leaves a total set by hand alone; otherwise stores the sum of REV1, REV2 and REV3 and redraws
// just that field.
Check totalFollowsCharges(std::shared_ptr<ChargesState> s) {
    return [s](CheckContext& ctx) {
        if (s->totalFollows) {
            ctx.st.ORD.TOTALBILL = figuresOf(ctx.st.ORD).gross;
            ctx.screen().display(TOTAL_FIELD);
        }
        return true;
    };
}

Check totalTyped(std::shared_ptr<ChargesState> s) {
    return [s](CheckContext& ctx) {
        s->totalFollows = ctx.st.ORD.TOTALBILL.value() == figuresOf(ctx.st.ORD).gross;
        return true;
    };
}

// A pay entry: an amount, or a percentage of the gross revenue, into the pay field.
Check payEntry(std::string* text, Packed<7, 2> OrdersRecord::*pay, Short OrdersRecord::*payee) {
    // The text pointer is not owned: it points into the ChargesState that the page's other checks
    // keep alive.
    return [text, pay, payee](CheckContext& ctx) {
        auto& o = ctx.st.ORD;
        // A percentage is worked out once, here. With a gross of 1,000.00, 12.5% is stored as
        // 125.00 and the entry then reads 125.00, so a later change of the gross does not move the
        // pay.
        const auto amount = payFromText(*text, figuresOf(o).gross);
        if (!amount) return refuse(ctx, PAY_NOT_READ_TEXT);
        if (!amount->isZero() && (o.*payee).value() == 0) return refuse(ctx, PAY_WITHOUT_PAYEE_TEXT);
        o.*pay = *amount;
        *text = payText(*amount);
        ctx.screen().display(ctx.field);
        return true;
    };
}

// The texts come padded to 25 and 24 characters, filling columns 26 to 50 and 52 to 75, so a
// shorter name wipes out a longer one.
void showAccount(Station& st, int row, std::int16_t code) {
    Screen& scr = st.screen();
    scr.show(row, 26, accountName(st, code, 25));
    scr.show(row, 52, accountCity(st, code, 24));
}

basefiles::CompanionRecord orderExtras(Station& st) {
    return {.file = &st.orderExtras, .link = [](Station& t) { t.ORX.PRONUM = t.ORD.PRONUM.value(); }};
}

}  // namespace

FormPage orderPage1(Station& st) {
    OrdersRecord& o = st.ORD;
    data::OrderExtrasRecord& x = st.ORX;
    const auto account = [] { return basefiles::accountLookup(SHOACCT_ADDING, false); };
    RecordNumber number = recordNumber("PRO Number", 19, bind(o.PRONUM));
    number.picture = pic::number("#####0");
    return page({
        .file = &st.orders,
        .companion = orderExtras(st),
        .row = 2,
        .col = 2,
        .height = 23,
        .width = 78,
        .help = "billform",
        .message = basefiles::MessageLine{.col = 45},
        .title = "(Page 1)    FREIGHT BILL",
        .titleCol = 4,
        .labelAreas = {{4, 4, 16, 13}, {21, 4, 1, 13}},
        .line = basefiles::VerticalLine{.col = 17, .fromRow = 4, .toRow = 19},
        .number = number,
        .setupDate = bind(o.BOOKDATE),
        .items = {text(15, 40, "<F8> = RATE THE ORDER"), text(16, 40, "<F7> = COPY THE ORDER")},
        .firstRow = 4,
        .firstCol = 19,
        .fields = fields({{
            field(5, 19, "Book Date", pic::date(), bind(o.BOOKDATE), "billdates", basefiles::todayIfBlank()),
            field(6, 19, "Pick-up Date", pic::date(), bind(o.PUDATE), "billdates", pickupNotBeforeBooked()),
            field(7, 19, "Delivery Date", pic::date(), bind(x.DELDATE), "billdates", deliveryNotBeforePickup()),
            field(9, 19, "Shipper", CODE, bind(o.SHIPACCT), "billparty", account()),
            field(10, 19, "Consignee", CODE, bind(o.CONSACCT), "billparty", account()),
            field(11, 19, "Bill To", CODE, bind(o.BILLACCT), "billparty",
                  basefiles::allOf({billToDefaultsToShipper(), account()})),
            field(13, 19, "Commodity", pic::text(25), bind(x.COMMODITY), "billgoods",
                  basefiles::labelLookup(SHOWLABEL_ADDING)),
            field(14, 19, "Trailer Type", pic::text(8), bind(x.TRLRTYPE), "billgoods",
                  basefiles::trailerLookup(SHOTRLR_ADDING)),
            field(15, 19, "Weight (lb)", pic::number("###,##0"), bind(x.WEIGHT), "billgoods",
                  basefiles::inRange(0, 9999999)),
            field(16, 19, "Pieces", pic::number("#,##0"), bind(x.PIECES), "billgoods", basefiles::inRange(0, 9999)),
            field(17, 19, "Miles", pic::number("#,##0"), bind(x.MILES), "billgoods", basefiles::inRange(0, 9999)),
            field(18, 19, "BOL Number", pic::text(20), bind(x.BOLNUM), "billpapers"),
            field(19, 19, "PO / Ref", pic::text(20), bind(x.PONUM), "billpapers"),
            field(21, 17, "Notes", pic::text(60), bind(x.NOTES), "billpapers"),
        }}),
        .save = {.text = NEXT_PAGE_PROMPT, .row = 22, .col = 4, .saveRow = 22, .saveCol = 29},
        .keys = {basefiles::KeyAction{.key = keys::F8, .run = rateOrder},
                 basefiles::KeyAction{.key = keys::F7, .run = F7COPY}},
        .onDisplay =
            [](Station& t) {
                // Rows 9, 10 and 11 are those of the Shipper, Consignee and Bill To entries above;
                // a moved entry needs its row changed here too.
                showAccount(t, 9, t.ORD.SHIPACCT.value());
                showAccount(t, 10, t.ORD.CONSACCT.value());
                showAccount(t, 11, t.ORD.BILLACCT.value());
            },
        .next = ORD2,
    });
}

// Takes its picture of the order when it is built: the opened image, the pay texts and
// totalFollows all come from ORD as it stands then. It has to be built after the order is in the
// buffer and anew for each opening, or the guards would compare with another order.
FormPage orderPage2(Station& st) {
    OrdersRecord& o = st.ORD;
    auto s = std::make_shared<ChargesState>();
    const auto* image = reinterpret_cast<const unsigned char*>(&o);
    s->opened.assign(image, image + sizeof o);
    const Decimal gross = figuresOf(o).gross;
    // A zero total counts as following, so on a new order the total builds up from the charges;
    // one that already differs from them is left as it is.
    s->totalFollows = o.TOTALBILL.value().isZero() || o.TOTALBILL.value() == gross;
    s->drvPay = payText(o.DRVGROSS.value());
    s->tlcPay = payText(o.TLCGROSS.value());
    s->brkPay = payText(o.BRKGROSS.value());
    s->agtPay = payText(o.AGTGROSS.value());
    // The order of the three matters: range first, then the billed guard, and the total last, so
    // that it is summed from a charge both have let through.
    const auto charge = [s](Check guard, Decimal most) {
        return basefiles::allOf({basefiles::inRange(0, most), std::move(guard), totalFollowsCharges(s)});
    };
    const Decimal mostCharge = Decimal::fromUnits(9999999, 2);
    return page({
        .file = &st.orders,
        .companion = orderExtras(st),
        .row = 2,
        .col = 2,
        .height = 23,
        .width = 78,
        .help = "billform",
        .message = basefiles::MessageLine{.col = 45},
        .title = "(Page 2)    CHARGES AND PAY",
        .titleCol = 4,
        .labelAreas = {{4, 4, 16, 13}},
        .line = basefiles::VerticalLine{.col = 17, .fromRow = 4, .toRow = 19},
        .items =
            {
                text(9, 19, "Code   Pay          Name"),
                text(4, 40, "<F8> = RATE THE ORDER"),
                text(5, 40, "<F7> = COPY THE ORDER"),
                text(15, 4, "Amount Paid"),
                text(15, 40, "Bill Date"),
                text(17, 4, "Gross Revenue"),
                text(18, 4, "Total Pay"),
                text(19, 4, "Margin"),
            },
        .firstRow = 4,
        .firstCol = 19,
        .fields = fields({{
            field(4, 19, "Rated Charge", pic::number("##0.00"), bind(o.REV1), "billcharges",
                  charge(ORD_GUARD(s, REV1), Decimal::fromUnits(99999, 2))),
            field(5, 19, "Line Haul", MONEY, bind(o.REV2), "billcharges", charge(ORD_GUARD(s, REV2), mostCharge)),
            field(6, 19, "Accessorials", MONEY, bind(o.REV3), "billcharges", charge(ORD_GUARD(s, REV3), mostCharge)),
            field(7, 19, "Total Bill", MONEY, bind(o.TOTALBILL), "billtotal",
                  basefiles::allOf({basefiles::inRange(0, mostCharge), ORD_GUARD(s, TOTALBILL), totalTyped(s)})),
            field(8, 19, "Ready To Bill", pic::text(3), bind(o.READYBILL), "billready", yesOrNo()),
            field(10, 19, "Co. Driver", CODE, bind(o.DRVCODE), "billpayee",
                  basefiles::allOf({basefiles::driverLookup(SHODRV_ADDING), ORD_GUARD(s, DRVCODE)})),
            field(10, 26, "", pic::text(11), bind(s->drvPay, 11), "billpay",
                  basefiles::allOf(
                      {payEntry(&s->drvPay, &OrdersRecord::DRVGROSS, &OrdersRecord::DRVCODE), ORD_GUARD(s, DRVGROSS)})),
            field(11, 19, "T/L Carrier", CODE, bind(o.TLCCODE), "billpayee",
                  basefiles::allOf({basefiles::carrierOrNoneLookup(SHOTLC_ADDING), ORD_GUARD(s, TLCCODE)})),
            field(11, 26, "", pic::text(11), bind(s->tlcPay, 11), "billpay",
                  basefiles::allOf(
                      {payEntry(&s->tlcPay, &OrdersRecord::TLCGROSS, &OrdersRecord::TLCCODE), ORD_GUARD(s, TLCGROSS)})),
            field(12, 19, "Broker", CODE, bind(o.BRKCODE), "billpayee",
                  basefiles::allOf({basefiles::brokerLookup(SHOBRC_ADDING), ORD_GUARD(s, BRKCODE)})),
            field(12, 26, "", pic::text(11), bind(s->brkPay, 11), "billpay",
                  basefiles::allOf(
                      {payEntry(&s->brkPay, &OrdersRecord::BRKGROSS, &OrdersRecord::BRKCODE), ORD_GUARD(s, BRKGROSS)})),
            field(13, 19, "Sales Agent", CODE, bind(o.AGTCODE), "billpayee",
                  basefiles::allOf({basefiles::agentLookup(SHOAGT_ADDING), ORD_GUARD(s, AGTCODE)})),
            field(13, 26, "", pic::text(11), bind(s->agtPay, 11), "billpay",
                  basefiles::allOf(
                      {payEntry(&s->agtPay, &OrdersRecord::AGTGROSS, &OrdersRecord::AGTCODE), ORD_GUARD(s, AGTGROSS)})),
        }}),
        .save = {.text = LAST_PAGE_PROMPT, .row = 22, .col = 4, .saveRow = 22, .saveCol = 29},
        .keys = {basefiles::KeyAction{
                     .key = keys::F8,
                     .run =
                         [s](Station& t) {
                             rateOrder(t);
                             // rateOrder writes REV1 and perhaps the total straight into ORD, so
                             // the flag is worked out again from the result.
                             s->totalFollows = t.ORD.TOTALBILL.value() == figuresOf(t.ORD).gross;
                         }},
                 basefiles::KeyAction{.key = keys::F7, .run = F7COPY}},
        .onDisplay =
            [](Station& t) {
                Screen& scr = t.screen();
                OrdersRecord& r = t.ORD;
                scr.show(10, 39, driverName(t, r.DRVCODE.value(), 25));
                scr.show(11, 39, carrierName(t, r.TLCCODE.value(), 25));
                scr.show(12, 39, brokerName(t, r.BRKCODE.value(), 25));
                scr.show(13, 39, agentName(t, r.AGTCODE.value(), 25));
                // Amount paid and bill date have no entry on either page and are only shown.
                scr.show(15, 19, r.AMTPAID.value(), MONEY);
                scr.show(15, 51, pic::date().format(bind(r.BILLDATE)));
                // Worked out from ORD at each display, so nothing has to keep these totals up to
                // date.
                const OrderFigures f = figuresOf(r);
                scr.show(17, 19, f.gross, SIGNED_MONEY);
                scr.show(18, 19, f.pay, SIGNED_MONEY);
                scr.show(19, 19, f.margin, SIGNED_MONEY);
                // Six picture characters and the two of the percent sign make eight, so eight
                // blanks wipe an earlier percentage when the gross is zero.
                scr.show(19, 35,
                         f.marginPercent ? pic::number("-##0.0").formatNumber(*f.marginPercent) + " %"
                                         : std::string(8, ' '));
            },
    });
}

void UPDORD(Station& st) {
    // Comes before the page is built, so a billed order does not reach the form as a delete.
    if (st.REQUEST == station::Request::Delete && billed(st)) {
        tell(st.screen(), BILLED_DELETE_TEXT, "billbilled");
        return;  // the request stays: nothing was done
    }
    if (st.REQUEST == station::Request::Add || st.REQUEST == station::Request::AddIntoPlaceholder) {
        // ORX may still hold the companion of the order read before; its weight, notes and papers
        // would go into the new one.
        st.orderExtras.clear();
        if (st.ORD.READYBILL.trimmed().empty()) st.ORD.READYBILL = "NO";
    }
    basefiles::runFormPage(st, orderPage1(st));
}

// Builds the page at each call, which gives it a fresh ChargesState.
void ORD2(Station& st) { basefiles::runFormPage(st, orderPage2(st)); }

}  // namespace zor::billing
