/*
 * Describes the accounts record to the file services: a table of its fields, a table of keys that
 * point into it, and the layout that joins both with the record's size.
 */
#include "data/accounts.hpp"

namespace zor::data {
namespace {
using R = AccountsRecord;
constexpr files::FieldDesc fields[] = {
    ZOR_FIELD(R, ACCTCODE),    ZOR_FIELD(R, LOCATOR),  ZOR_FIELD(R, SETUPDATE), ZOR_FIELD(R, TRAILERREQD),
    ZOR_FIELD(R, AGTCODE),     ZOR_FIELD(R, CALLLIST), ZOR_FIELD(R, COMPANY),   ZOR_FIELD(R, ADDRESS),
    ZOR_FIELD(R, CITY),        ZOR_FIELD(R, STATE),    ZOR_FIELD(R, ZIP),       ZOR_FIELD(R, XZIP),
    ZOR_FIELD(R, CREDITLIMIT), ZOR_FIELD(R, NAME1),    ZOR_FIELD(R, TITLE1),    ZOR_FIELD(R, PHONE1),
    ZOR_FIELD(R, NAME2),       ZOR_FIELD(R, TITLE2),   ZOR_FIELD(R, PHONE2),    ZOR_FIELD(R, FAX),
    ZOR_FIELD(R, PRODUCT),
};
// Each number is a position in fields, from 0: NAMEKEY's 6 is COMPANY, LOCKEY's 1 is LOCATOR.
constexpr files::KeyDesc keys[] = {
    {"CODEKEY", 0, true, false},
    {"NAMEKEY", 6, false, true},
    {"LOCKEY", 1, false, false},
};
}  // namespace

const files::FileLayout ACCOUNTS{"ACCOUNTS.DAT", "ACC", sizeof(R), fields, keys};

}  // namespace zor::data
