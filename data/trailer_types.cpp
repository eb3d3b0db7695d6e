/*
 * Ties the one-field trailer type record to its file name, prefix and key in one constant layout.
 */
#include "data/trailer_types.hpp"

namespace zor::data {
namespace {
using R = TrailerTypesRecord;
constexpr files::FieldDesc fields[] = {ZOR_FIELD(R, TRLRTYPE)};
constexpr files::KeyDesc keys[] = {{"TYPEKEY", 0, false, true}};
}  // namespace

const files::FileLayout TRLRTYPE{"TRLRTYPE.DAT", "TTY", sizeof(R), fields, keys};

}  // namespace zor::data
