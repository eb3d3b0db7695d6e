#pragma once
// F7 on the freight bills: copies of an order as new orders. Each copy takes the next PRO
// number, today as its book and pick-up date, no bill date, nothing paid, not ready, no
// delivery date (a copy is a load still to move), and everything else of the order and its
// companion; the unused order fields are empty, as on every order added here.
#include <cstdint>
#include <vector>

#include "station/station.hpp"

namespace zor::billing {

// Copies of the order in the buffers (ORD with its ORX); the PRO numbers made. The buffers
// hold the order copied again afterwards. Each copy and its companion are one commit; a PRO
// number another station takes meanwhile is passed over.
std::vector<std::int32_t> copyOrder(station::Station& st, int copies);

// Asks "HOW MANY COPIES" (1-99) and makes them; tells what was made.
void F7COPY(station::Station& st);

inline constexpr const char* HOW_MANY_COPIES_TEXT = "HOW MANY COPIES";

}  // namespace zor::billing
