#pragma once
// BILLREADY: bills the orders ready to bill (ready YES, no bill date), as the ready-to-bill
// report selects them. They are listed with their bill-to party and total; the user types
// the bill date (today unless changed) and confirms with F10, then picks the printer port.
// Each order is then, under its hold and only if no station changed or deleted it since it
// was listed, given the bill date; one invoice per billed order prints. The orders skipped
// are named at the end, so that nothing is billed twice when two stations bill at once.
#include <cstdint>
#include <vector>

#include "reports/report_frame.hpp"
#include "station/station.hpp"

namespace zor::billing {

void BILLREADY(station::Station& st);
void BILLREADY(station::Station& st, reports::ReportEnv& env);

// What a billing run did.
struct BillingOutcome {
    std::vector<std::int32_t> billed;   // PRO numbers
    std::vector<std::int32_t> skipped;  // changed, deleted or held by another station
};

// A ready order as listed: its position and its record as read then.
struct ReadyOrder {
    std::int32_t pos;
    data::OrdersRecord listed;
};

std::vector<ReadyOrder> readyOrders(station::Station& st);
// Gives each order still as listed the bill date; the positions billed go to `positions`.
BillingOutcome billOrders(station::Station& st, const std::vector<ReadyOrder>& orders, std::int32_t billDate,
                          std::vector<std::int32_t>& positions);

inline constexpr const char* NOTHING_READY_TEXT = "NO ORDER IS READY TO BILL";

}  // namespace zor::billing
