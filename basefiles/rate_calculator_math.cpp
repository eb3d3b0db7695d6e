// The arithmetic of the rate calculator, in the order the screen shows it.
#include <cstdint>

#include "basefiles/rate_calculator.hpp"

namespace zor::basefiles {
namespace {

constexpr int CENTS = 2;

// Rates are cents per hundred of weight: rate x weight / 10000 is dollars.
Decimal chargeOnWeight(std::int64_t centsPerHundred, std::int64_t weight) {
    return Decimal::fromUnits(centsPerHundred * weight, 4);
}

}  // namespace

RateCalcResults calculateRates(const station::Station::RateCalcEntries& in, const Decimal& ratePerMile, int miles) {
    const std::int64_t weight = in.CALCWEIGHT;
    const std::int64_t overBreakWeight = std::int64_t{in.OVERBREAK} * 1000;
    RateCalcResults r;
    r.low = chargeOnWeight(in.UNDERRATE, weight);
    // The over break's minimum weight is its break in thousands: rate x break x 1000 / 10000.
    r.high = Decimal::fromUnits(std::int64_t{in.OVERRATE} * in.OVERBREAK, 1);
    // The two charges compare as they are shown, in cents rounded half up.
    const bool overIsCheaper = r.low.rounded(CENTS) > r.high.rounded(CENTS);
    if (overIsCheaper && weight < overBreakWeight) r.minimumCharge = r.high;
    if (weight > overBreakWeight) r.truckload = chargeOnWeight(in.OVERRATE, weight);
    r.breakToUse = overIsCheaper ? in.OVERBREAK : in.UNDERBREAK;
    const bool overBreakUsed = r.breakToUse == in.OVERBREAK;
    r.rateToUse = Decimal::fromUnits(overBreakUsed ? in.OVERRATE : in.UNDERRATE, CENTS);
    if (!ratePerMile.isZero()) {
        r.ratePerMile = ratePerMile;
    } else {
        // A division by zero miles gives 0.
        r.ratePerMile = r.rateToUse * r.breakToUse * 10 / Decimal(miles);
    }
    return r;
}

}  // namespace zor::basefiles
