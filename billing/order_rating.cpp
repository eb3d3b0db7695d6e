/*
 * Rates the order in the buffers and offers the result as its first charge. rateOrder runs the
 * steps in order: findOrderRate leaves the shipper's rate in RAT, prefillCalculator sets up CALC
 * from it and the order's weight, the calculator screen runs on those, and calculatedCharge reads
 * CALC and RAT afterwards. The steps pass their results through these station buffers, so another
 * read of the rates file in between would change the charge.
 */
#include "billing/order_rating.hpp"

#include <array>
#include <string>

#include "basefiles/rate_calculator.hpp"
#include "billing/order_figures.hpp"
#include "billing/yes_no.hpp"
#include "services/screen/picture.hpp"

namespace zor::billing {
namespace {

// A weight break of the rate record: its weight in thousands of pounds and its rate.
struct RateBreak {
    std::uint8_t thousands;
    Packed<5, 2> data::RatesRecord::*rate;
};

// clang-format off
constexpr std::array<RateBreak, 9> BREAKS = {{
    {1, &data::RatesRecord::R1M}, {2, &data::RatesRecord::R2M}, {3, &data::RatesRecord::R3M},
    {5, &data::RatesRecord::R5M}, {10, &data::RatesRecord::R10M}, {24, &data::RatesRecord::R24M},
    {30, &data::RatesRecord::R30M}, {36, &data::RatesRecord::R36M}, {40, &data::RatesRecord::R40M},
}};
// clang-format on

std::int16_t centsPerHundred(const Packed<5, 2>& rate) { return static_cast<std::int16_t>(rate.value().unitsAt(2)); }

const Decimal LARGEST_FIRST_CHARGE = Decimal::fromUnits(99999, 2);

}  // namespace

bool findOrderRate(station::Station& st) {
    const std::int16_t shipper = st.ORD.SHIPACCT.value();
    const std::int16_t consignee = st.ORD.CONSACCT.value();
    std::string city, state;
    st.accounts.clear();
    st.ACC.ACCTCODE = consignee;
    st.accounts.get(data::ACC_CODEKEY);
    if (st.accounts.error() == files::OK) {
        city = st.ACC.CITY.trimmed();
        state = st.ACC.STATE.trimmed();
    }
    std::optional<std::int32_t> byDestination;
    st.rates.clear();
    st.RAT.SHIPACCT = shipper;
    st.rates.setAt(data::RAT_SHIPKEY);
    for (st.rates.next(); st.rates.error() == files::OK && st.RAT.SHIPACCT.value() == shipper; st.rates.next()) {
        if (st.RAT.CONSACCT.value() == consignee) return true;
        // Remembers just the first destination match and reads on, since an exact consignee may
        // still follow. A consignee without a city, or not on file, matches none this way.
        if (!byDestination && !city.empty() && st.RAT.DESTCITY.trimmed() == city && st.RAT.DESTST.trimmed() == state)
            byDestination = st.rates.pointer();
    }
    if (byDestination) {
        // The scan has gone past the match, so RAT has to be read again.
        st.rates.getAt(*byDestination);
        if (st.rates.error() == files::OK) return true;
    }
    // Leaves RAT empty rather than holding the last rate scanned, which may be another shipper's.
    st.rates.clear();
    return false;
}

void prefillCalculator(station::Station& st, bool haveRate) {
    auto& calc = st.CALC;
    calc = {};
    calc.CALCWEIGHT = st.ORX.WEIGHT.value();
    if (st.ORX.MILES.value() != 0) st.RAT.MILES = st.ORX.MILES.value();  // shown, never written
    if (!haveRate) return;
    const std::int32_t weight = calc.CALCWEIGHT;
    // The break at or under the weight, and the next one over it.
    std::size_t under = BREAKS.size();
    // The breaks rise, so the last one that fits wins: 12,000 lb gives 10 under and 24 over.
    for (std::size_t i = 0; i < BREAKS.size(); ++i)
        if (std::int32_t{BREAKS[i].thousands} * 1000 <= weight) under = i;
    if (under == BREAKS.size()) {
        calc.UNDERBREAK = 0;
        // Below 1,000 lb no break fits: 300 lb takes L500, 800 lb takes R500, with the 1,000 lb
        // break over them.
        calc.UNDERRATE = centsPerHundred(weight < 500 ? st.RAT.L500 : st.RAT.R500);
        calc.OVERBREAK = BREAKS[0].thousands;
        calc.OVERRATE = centsPerHundred(st.RAT.*BREAKS[0].rate);
        return;
    }
    calc.UNDERBREAK = BREAKS[under].thousands;
    calc.UNDERRATE = centsPerHundred(st.RAT.*BREAKS[under].rate);
    // From 40,000 lb on there is no higher break, so the last one serves as both.
    const std::size_t over = under + 1 < BREAKS.size() ? under + 1 : under;
    calc.OVERBREAK = BREAKS[over].thousands;
    calc.OVERRATE = centsPerHundred(st.RAT.*BREAKS[over].rate);
}

Decimal calculatedCharge(const station::Station& st) {
    const auto r = basefiles::calculateRates(st.CALC, st.RAT.RPM.value(), st.RAT.MILES.value());
    // The first figure that is not zero decides, in this order; low is what remains.
    if (!r.truckload.isZero()) return r.truckload.rounded(2);
    if (!r.minimumCharge.isZero()) return r.minimumCharge.rounded(2);
    return r.low.rounded(2);
}

void rateOrder(station::Station& st) {
    screen::Screen& scr = st.screen();
    prefillCalculator(st, findOrderRate(st));
    basefiles::RATECALCII(st);
    const Decimal charge = calculatedCharge(st);
    if (charge.isZero()) return;
    std::string shown = screen::pic::number("$##,##0.00").formatNumber(charge);
    shown.erase(0, shown.find_first_not_of(' '));
    if (!askYesNo(scr, "TAKE " + shown + " AS THE RATED CHARGE? Y/N", "billrate")) return;
    if (charge > LARGEST_FIRST_CHARGE) return tell(scr, CHARGE_TOO_LARGE_TEXT, "billrate");
    // A total that was the sum of the charges stays the sum.
    const bool totalFollows = st.ORD.TOTALBILL.value() == figuresOf(st.ORD).gross;
    // The test above has to come before this line: once REV1 changes, the old total need not match
    // the sum.
    st.ORD.REV1 = charge;
    if (totalFollows) st.ORD.TOTALBILL = figuresOf(st.ORD).gross;
    scr.display();
}

}  // namespace zor::billing
