#pragma once
// The companion of ORDERS.DAT (prefix ORX): what a freight bill holds beyond the order
// layout, one record per order with the order's PRO number. Its tables lie inside
// ORDERS.DAT, so that one commit writes an order and its companion together. An order
// written by an outside program has none until it is saved by the freight-bill program.
#include "services/files/layout.hpp"

namespace zor::data {

struct OrderExtrasRecord {
    Long PRONUM;
    Long WEIGHT;  // pounds
    Short PIECES;
    Text<25> COMMODITY;  // a label's description
    Text<8> TRLRTYPE;    // a trailer type
    Short MILES;
    Text<20> BOLNUM;    // bill of lading number
    Text<20> PONUM;     // purchase order or customer reference
    DateField DELDATE;  // delivery date
    Text<60> NOTES;
};
static_assert(sizeof(OrderExtrasRecord) == 149);

enum OrderExtrasKey { ORX_PROKEY = 0 };

extern const files::FileLayout ORX;

}  // namespace zor::data
