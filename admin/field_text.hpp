#pragma once
// One field of a record image as the text a person reads in a CSV file, and back:
// numbers in plain digits, decimals with a point, dates as mm/dd/yyyy (blank for no date),
// texts in UTF-8 without their trailing blanks.
#include <string>
#include <string_view>

#include "services/files/layout.hpp"

namespace zor::admin {

std::string fieldToText(const files::FieldDesc& field, const unsigned char* record);

// Stores the text into the field of the record image. Returns "" when it was stored, else the
// reason it cannot be ("not a number", "out of range ...", "text too long ...", "invalid date ...").
std::string textToField(const files::FieldDesc& field, std::string_view text, unsigned char* record);

}  // namespace zor::admin
