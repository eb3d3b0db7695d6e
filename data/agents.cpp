/*
 * Ties the agent record's field table, its keys and its size into the one layout object for
 * AGTSLS.DAT.
 */
#include "data/agents.hpp"

namespace zor::data {
namespace {
using R = AgentsRecord;
constexpr files::FieldDesc fields[] = {
    ZOR_FIELD(R, AGTCODE),  ZOR_FIELD(R, SETUPDATE), ZOR_FIELD(R, STATUS),     ZOR_FIELD(R, NAME),
    ZOR_FIELD(R, ADDRESS),  ZOR_FIELD(R, CITY),      ZOR_FIELD(R, STATE),      ZOR_FIELD(R, ZIP),
    ZOR_FIELD(R, XZIP),     ZOR_FIELD(R, PAYNAME),   ZOR_FIELD(R, PAYADDRESS), ZOR_FIELD(R, PAYCITY),
    ZOR_FIELD(R, PAYSTATE), ZOR_FIELD(R, PAYZIP),    ZOR_FIELD(R, PAYXZIP),    ZOR_FIELD(R, PHONE1),
    ZOR_FIELD(R, PHONE2),   ZOR_FIELD(R, FAX),       ZOR_FIELD(R, NAME2),      ZOR_FIELD(R, FEDID),
};
// The numbers count entries of fields from 0, so 3 is NAME; a field inserted before it would leave
// NAMEKEY on another field.
constexpr files::KeyDesc keys[] = {
    {"CODEKEY", 0, true, false},
    {"NAMEKEY", 3, false, true},
};
}  // namespace

const files::FileLayout AGTSLS{"AGTSLS.DAT", "AGT", sizeof(R), fields, keys};

}  // namespace zor::data
