#pragma once
// RATECALCII: the rate calculator that F8 opens over the rate form. For a shipment weight
// and the weight breaks under and over it, it shows the charge at either break, which break
// to use, the truckload charge on the actual weight and the minimum rate per mile. It reads
// the rate record on the form (RAT) and writes no file; what the user types is kept in the
// station's CALC for the rest of the run.
#include "services/values/decimal.hpp"
#include "station/station.hpp"

namespace zor::basefiles {

void RATECALCII(station::Station& st);

// The results of one recalculation pass. Every product is formed in 64 bits and every
// quotient in exact decimals, so no value that fits the entry masks overflows. A zero
// result shows blank.
struct RateCalcResults {
    Decimal low;            // "Low Wt Brk Rate x Act": under rate x actual weight
    Decimal high;           // "Hi Wt Brk Rate x Min": over rate x over break's weight
    Decimal minimumCharge;  // HIGH when the over break is cheaper below its weight
    Decimal truckload;      // "T/L Rate On Actual": over rate x weight above the over break
    int breakToUse = 0;
    Decimal rateToUse;    // dollars per hundred
    Decimal ratePerMile;  // the rate file's, else the break's charge over the miles
};

RateCalcResults calculateRates(const station::Station::RateCalcEntries& in, const Decimal& ratePerMile, int miles);

}  // namespace zor::basefiles
