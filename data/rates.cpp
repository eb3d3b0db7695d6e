/*
 * Describes the rates file by its field table and two keys, one on the rate's code and one on the
 * shipper, through which a shipper's rates can be found.
 */
#include "data/rates.hpp"

namespace zor::data {
namespace {
using R = RatesRecord;
constexpr files::FieldDesc fields[] = {
    ZOR_FIELD(R, RCODE),    ZOR_FIELD(R, FILEDATE), ZOR_FIELD(R, SHIPACCT),  ZOR_FIELD(R, CONSACCT),
    ZOR_FIELD(R, DESTCITY), ZOR_FIELD(R, DESTST),   ZOR_FIELD(R, COMMODITY), ZOR_FIELD(R, FLAT),
    ZOR_FIELD(R, FSUR),     ZOR_FIELD(R, MILES),    ZOR_FIELD(R, RPM),       ZOR_FIELD(R, R5M),
    ZOR_FIELD(R, R10M),     ZOR_FIELD(R, R24M),     ZOR_FIELD(R, R40M),      ZOR_FIELD(R, STOP),
    ZOR_FIELD(R, MIN),      ZOR_FIELD(R, L500),     ZOR_FIELD(R, R500),      ZOR_FIELD(R, R1M),
    ZOR_FIELD(R, R2M),      ZOR_FIELD(R, R3M),      ZOR_FIELD(R, R30M),      ZOR_FIELD(R, R36M),
};
// SHIPKEY's 2 is SHIPACCT, the third entry of fields; the rows must stand as in RatesKey.
constexpr files::KeyDesc keys[] = {
    {"CODEKEY", 0, true, true},
    {"SHIPKEY", 2, false, true},
};
}  // namespace

const files::FileLayout RATES{"RATES.DAT", "RAT", sizeof(R), fields, keys};

}  // namespace zor::data
