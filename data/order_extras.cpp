/*
 * Describes the companion record of an order, keyed by the order's PRO number.
 */
#include "data/order_extras.hpp"

#include "data/orders.hpp"

namespace zor::data {
namespace {
using R = OrderExtrasRecord;
constexpr files::FieldDesc fields[] = {
    ZOR_FIELD(R, PRONUM), ZOR_FIELD(R, WEIGHT), ZOR_FIELD(R, PIECES), ZOR_FIELD(R, COMMODITY), ZOR_FIELD(R, TRLRTYPE),
    ZOR_FIELD(R, MILES),  ZOR_FIELD(R, BOLNUM), ZOR_FIELD(R, PONUM),  ZOR_FIELD(R, DELDATE),   ZOR_FIELD(R, NOTES),
};
constexpr files::KeyDesc keys[] = {{"PROKEY", 0, true, true}};
}  // namespace

// &ORDERS names the host, so the file name is the host's own and the prefix ORX tells them apart.
const files::FileLayout ORX{"ORDERS.DAT", "ORX", sizeof(R), fields, keys, &ORDERS};

}  // namespace zor::data
