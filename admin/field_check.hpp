#pragma once
// Whether a field of a record image holds a value its type allows.
#include <string>

#include "services/files/layout.hpp"

namespace zor::admin {

// "" when the field is sound, else what is wrong with it.
std::string fieldFault(const files::FieldDesc& field, const unsigned char* record);

}  // namespace zor::admin
