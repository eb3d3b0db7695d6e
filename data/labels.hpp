#pragma once
// LABELS.DAT: labels and descriptions (commodities, products).
#include "services/files/layout.hpp"

namespace zor::data {

struct LabelsRecord {
    Text<25> LABEL;
};
static_assert(sizeof(LabelsRecord) == 25);

enum LabelsKey { LAB_LABELKEY = 0 };

extern const files::FileLayout LABELS;

}  // namespace zor::data
