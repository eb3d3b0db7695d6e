#pragma once
// Reading and writing one field of a record image by its declared type, without the typed
// record struct: what key columns and clearing a buffer need.
#include <cstdint>

#include "services/files/layout.hpp"

namespace zor::files {

enum class Clear;

// The field as a number: integers by value, dates as day numbers, decimals in units of
// their last place. Not for text fields.
std::int64_t numberOf(const FieldDesc& field, const unsigned char* at);
// The inverse of numberOf (a key value put back into a record image).
void setNumber(const FieldDesc& field, unsigned char* at, std::int64_t value);
// Blanks and zeros, or the lowest or highest value of every field.
void clearRecord(const FileLayout& layout, unsigned char* record, Clear how);

}  // namespace zor::files
