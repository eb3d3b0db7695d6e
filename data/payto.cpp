/*
 * Describes the pay-to record, its two keys and its size to the file services.
 */
#include "data/payto.hpp"

namespace zor::data {
namespace {
using R = PaytoRecord;
constexpr files::FieldDesc fields[] = {
    ZOR_FIELD(R, CODE),  ZOR_FIELD(R, COMPANY), ZOR_FIELD(R, ADDRESS), ZOR_FIELD(R, CITY),
    ZOR_FIELD(R, STATE), ZOR_FIELD(R, ZIP),     ZOR_FIELD(R, XZIP),
};
// 0 is CODE and 1 is COMPANY, counted in fields.
constexpr files::KeyDesc keys[] = {
    {"CODEKEY", 0, true, true},
    {"NAMEKEY", 1, false, true},
};
}  // namespace

const files::FileLayout PAYTO{"PAYTO.DAT", "PTO", sizeof(R), fields, keys};

}  // namespace zor::data
