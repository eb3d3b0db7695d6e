/*
 * Describes the order record to the file services: its fields by position, the keys over them and
 * the companion layout stored in the same file. ORDERS points to ORX and ORX back to ORDERS; each
 * is given just the other's address, so neither has to be built first.
 */
#include "data/orders.hpp"

#include "data/order_extras.hpp"

namespace zor::data {
namespace {
using R = OrdersRecord;
constexpr files::FieldDesc fields[] = {
    ZOR_FIELD(R, PRONUM),    ZOR_FIELD(R, F02),      ZOR_FIELD(R, BOOKDATE), ZOR_FIELD(R, PUDATE),
    ZOR_FIELD(R, F05),       ZOR_FIELD(R, F06),      ZOR_FIELD(R, SHIPACCT), ZOR_FIELD(R, CONSACCT),
    ZOR_FIELD(R, BILLACCT),  ZOR_FIELD(R, F10),      ZOR_FIELD(R, F11),      ZOR_FIELD(R, F12),
    ZOR_FIELD(R, F13),       ZOR_FIELD(R, F14),      ZOR_FIELD(R, F15),      ZOR_FIELD(R, F16),
    ZOR_FIELD(R, F17),       ZOR_FIELD(R, F18),      ZOR_FIELD(R, F19),      ZOR_FIELD(R, F20),
    ZOR_FIELD(R, F21),       ZOR_FIELD(R, F22),      ZOR_FIELD(R, F23),      ZOR_FIELD(R, REV1),
    ZOR_FIELD(R, REV2),      ZOR_FIELD(R, REV3),     ZOR_FIELD(R, F27),      ZOR_FIELD(R, TOTALBILL),
    ZOR_FIELD(R, READYBILL), ZOR_FIELD(R, F30),      ZOR_FIELD(R, F31),      ZOR_FIELD(R, F32),
    ZOR_FIELD(R, F33),       ZOR_FIELD(R, F34),      ZOR_FIELD(R, BILLDATE), ZOR_FIELD(R, DRVGROSS),
    ZOR_FIELD(R, TLCGROSS),  ZOR_FIELD(R, BRKGROSS), ZOR_FIELD(R, F39),      ZOR_FIELD(R, DRVCODE),
    ZOR_FIELD(R, F41),       ZOR_FIELD(R, TLCCODE),  ZOR_FIELD(R, AGTCODE),  ZOR_FIELD(R, BRKCODE),
    ZOR_FIELD(R, F45),       ZOR_FIELD(R, AGTGROSS), ZOR_FIELD(R, F47),      ZOR_FIELD(R, AMTPAID),
    ZOR_FIELD(R, F49),       ZOR_FIELD(R, F50),      ZOR_FIELD(R, F51),      ZOR_FIELD(R, F52),
};
// The numbers count fields from 0, one less than the F names: F02KEY's 1 is F02, and BILLDATEKEY's
// 34 is the 35th field. OrdersKey numbers these rows in turn, so a new key belongs at the end of
// both.
constexpr files::KeyDesc keys[] = {
    {"PROKEY", 0, true, true},         {"F02KEY", 1, false, false},    {"F05KEY", 4, false, false},
    {"BILLDATEKEY", 34, false, false}, {"PUDATEKEY", 3, false, false}, {"SHIPKEY", 6, false, false},
    {"CONSKEY", 7, false, false},      {"BILLKEY", 8, false, false},   {"DRVKEY", 39, false, false},
    {"TLCKEY", 41, false, false},      {"BRKKEY", 43, false, false},   {"AGTKEY", 42, false, false},
};
constexpr const files::FileLayout* companions[] = {&ORX};
}  // namespace

// nullptr stands in the place of the host, which a layout with a file of its own lacks.
const files::FileLayout ORDERS{"ORDERS.DAT", "ORD", sizeof(R), fields, keys, nullptr, companions};

}  // namespace zor::data
