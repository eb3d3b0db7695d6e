/*
 * Describes the labels file, whose record is one text field that also serves as its key.
 */
#include "data/labels.hpp"

namespace zor::data {
namespace {
using R = LabelsRecord;
constexpr files::FieldDesc fields[] = {ZOR_FIELD(R, LABEL)};
constexpr files::KeyDesc keys[] = {{"LABELKEY", 0, false, true}};
}  // namespace

const files::FileLayout LABELS{"LABELS.DAT", "LAB", sizeof(R), fields, keys};

}  // namespace zor::data
