/*
 * Tells whether raw record bytes can be a value of their declared type: fieldFault locates the
 * field by its offset, tests dates and packed decimals, and passes other types untested.
 */
#include "admin/field_check.hpp"

#include <algorithm>

#include "services/values/dates.hpp"

namespace zor::admin {
namespace {

// Lowest byte first, built by shifts, so neither alignment nor the machine's byte order matters.
std::int32_t dayAt(const unsigned char* at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Three bytes 12 34 5C hold the digits 1 2 3 4 5 and the sign C.
std::string packedFault(const files::FieldDesc& f, const unsigned char* at) {
    // All-zero bytes pass here; their last nibble, 0, would fail the sign test below.
    if (std::all_of(at, at + f.size, [](unsigned char b) { return b == 0; })) return "";
    const int nibbles = f.size * 2 - 1;
    const int spare = nibbles - f.digits;  // leading nibbles beyond the declared digits
    for (int i = 0; i < nibbles; ++i) {
        const int digit = (i % 2 == 0) ? (at[i / 2] >> 4) : (at[i / 2] & 0x0F);
        if (digit > 9) return "decimal holds a nibble that is not a digit";
        if (i < spare && digit != 0) return "decimal has more digits than its type";
    }
    if ((at[f.size - 1] & 0x0F) < 0x0A) return "decimal has no sign";
    return "";
}

}  // namespace

std::string fieldFault(const files::FieldDesc& f, const unsigned char* record) {
    const unsigned char* at = record + f.offset;
    switch (f.type) {
    case files::FieldType::Date: {
        const std::int32_t day = dayAt(at);
        // Day 0 is the empty date; fromDayNumber marks a number outside its range with year 0.
        if (day == 0 || dates::fromDayNumber(day).year != 0) return "";
        return "date " + std::to_string(day) + " is not a day from 1801 to 2099";
    }
    case files::FieldType::Decimal: return packedFault(f, at);
    default: return "";
    }
}

}  // namespace zor::admin
