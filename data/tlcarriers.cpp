/*
 * Describes the trip-lease carriers to the file services. The field table follows the record, the
 * keys point into that table by position, and TLCAR joins both with the record's size and the
 * prefix TLC.
 */
#include "data/tlcarriers.hpp"

namespace zor::data {
namespace {
using R = TlCarriersRecord;
constexpr files::FieldDesc fields[] = {
    ZOR_FIELD(R, TLCCODE),  ZOR_FIELD(R, LOCATOR),  ZOR_FIELD(R, SETUPDATE), ZOR_FIELD(R, STATUS),
    ZOR_FIELD(R, COMPANY),  ZOR_FIELD(R, ADDRESS),  ZOR_FIELD(R, CITY),      ZOR_FIELD(R, STATE),
    ZOR_FIELD(R, ZIP),      ZOR_FIELD(R, XZIP),     ZOR_FIELD(R, PAYTO),     ZOR_FIELD(R, PAYADDRESS),
    ZOR_FIELD(R, PAYCITY),  ZOR_FIELD(R, PAYSTATE), ZOR_FIELD(R, PAYZIP),    ZOR_FIELD(R, PAYXZIP),
    ZOR_FIELD(R, PHONE1),   ZOR_FIELD(R, PHONE2),   ZOR_FIELD(R, PHONE3),    ZOR_FIELD(R, FAX),
    ZOR_FIELD(R, NAME1),    ZOR_FIELD(R, NAME2),    ZOR_FIELD(R, TITLE1),    ZOR_FIELD(R, TITLE2),
    ZOR_FIELD(R, TRLRSPEC), ZOR_FIELD(R, NUMUNITS), ZOR_FIELD(R, AUTHORITY), ZOR_FIELD(R, SERVAREA),
    ZOR_FIELD(R, ICCMC),    ZOR_FIELD(R, FEDID),
};
// NAMEKEY's 4 is COMPANY and LOCKEY's 1 is LOCATOR; the values of TlCarriersKey are positions in
// this table.
constexpr files::KeyDesc keys[] = {
    {"CODEKEY", 0, true, true},
    {"NAMEKEY", 4, false, true},
    {"LOCKEY", 1, false, false},
};
}  // namespace

const files::FileLayout TLCAR{"TLCAR.DAT", "TLC", sizeof(R), fields, keys};

}  // namespace zor::data
