/*
 * Describes the TLDRV.DAT record and its keys, one of which is on the carrier's code, so that the
 * drivers of one carrier can be looked up.
 */
#include "data/tldrivers.hpp"

namespace zor::data {
namespace {
using R = TlDriversRecord;
constexpr files::FieldDesc fields[] = {
    ZOR_FIELD(R, TLDCODE),   ZOR_FIELD(R, TLCCODE),   ZOR_FIELD(R, SETUPDATE), ZOR_FIELD(R, STATUS),
    ZOR_FIELD(R, NAME),      ZOR_FIELD(R, ADDRESS),   ZOR_FIELD(R, CITY),      ZOR_FIELD(R, STATE),
    ZOR_FIELD(R, ZIP),       ZOR_FIELD(R, XZIP),      ZOR_FIELD(R, PHONE1),    ZOR_FIELD(R, PHONE2),
    ZOR_FIELD(R, NAME2),     ZOR_FIELD(R, TRLRSPEC),  ZOR_FIELD(R, DOTXDATE),  ZOR_FIELD(R, LICXDATE),
    ZOR_FIELD(R, PHYSXDATE), ZOR_FIELD(R, TESTXDATE), ZOR_FIELD(R, SSNUM),
};
// 4 is NAME and 1 is TLCCODE, counted from 0 in fields.
constexpr files::KeyDesc keys[] = {
    {"CODEKEY", 0, true, true},
    {"NAMEKEY", 4, false, true},
    {"TLCKEY", 1, false, true},
};
}  // namespace

const files::FileLayout TLDRV{"TLDRV.DAT", "TLD", sizeof(R), fields, keys};

}  // namespace zor::data
