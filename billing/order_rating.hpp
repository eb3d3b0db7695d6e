#pragma once
// F8 on the freight-bill form: the rate calculator opened on the order's weight and miles
// and on the shipper's rate for the consignee's destination, and the charge it works out
// taken into the first revenue charge with Enter.
#include <optional>

#include "services/values/decimal.hpp"
#include "station/station.hpp"

namespace zor::billing {

void rateOrder(station::Station& st);

// The shipper's rate for the order (RAT:SHIPKEY): the one whose consignee is the order's,
// else the first whose destination city and state are the consignee's. True with it in RAT.
bool findOrderRate(station::Station& st);
// The calculator's entries from the order's weight and the rate's weight breaks around it.
void prefillCalculator(station::Station& st, bool haveRate);
// The charge the calculator's entries give: the truckload charge above the over break, the
// over break's minimum when that is cheaper, else the under break's charge on the weight.
Decimal calculatedCharge(const station::Station& st);

inline constexpr const char* CHARGE_TOO_LARGE_TEXT = "CHARGE OVER 999.99: NOT TAKEN";

}  // namespace zor::billing
