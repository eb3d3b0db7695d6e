/*
 * Converts between the bytes of a record and 64-bit integers according to each field's type, and
 * fills whole records with blank, lowest or highest values. numberOf and setNumber are the two
 * directions of one encoding: little-endian for integers and dates, packed decimal for decimals.
 * clearRecord writes through the same encoders, so numberOf can read back the numeric fields it
 * fills. Nothing here keeps state or checks bounds: the pointer must be at the field's first byte
 * with the field's full size behind it.
 */
#include "services/files/field_image.hpp"

#include <bit>
#include <cstring>
#include <limits>

#include "services/files/data_file.hpp"

namespace zor::files {
namespace {

template <class Int>
std::int64_t loadInt(const unsigned char* at) {
    Int v;
    // Copied and not cast, because a field may start at an address not aligned for Int. Returning
    // the signed Int as 64 bits extends its sign.
    std::memcpy(&v, at, sizeof v);
    return v;
}

std::int64_t littleEndian(const unsigned char* at, std::size_t size) {
    // Read for every record a walk takes (its key's check): the machine's own load where its
    // byte order is the file's.
    if constexpr (std::endian::native == std::endian::little) {
        switch (size) {
        case 2: return loadInt<std::int16_t>(at);
        case 4: return loadInt<std::int32_t>(at);
        case 8: return loadInt<std::int64_t>(at);
        default: break;
        }
    }
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < size; ++i) u |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    // With three bytes FF FF FF, bit 23 is set, the upper 40 bits are filled and the result is -1.
    // Eight bytes need no extension, and a shift by 64 would be undefined.
    if (size < 8 && (u >> (8 * size - 1)) & 1u) u |= ~std::uint64_t{0} << (8 * size);  // sign-extend
    return static_cast<std::int64_t>(u);
}

void putLittleEndian(unsigned char* at, std::size_t size, std::int64_t value) {
    auto u = static_cast<std::uint64_t>(value);
    // Bytes above the field's size are dropped without notice: 70000 put into two bytes reads back
    // as 4464.
    for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Packed decimal: digits most significant first, two a byte, the last nibble the sign.
std::int64_t unpackDecimal(const unsigned char* at, std::size_t size) {
    std::int64_t units = 0;
    const std::size_t nibbles = size * 2;
    // Stops before the last nibble, the sign: bytes 12 3D give 123 and then -123.
    for (std::size_t i = 0; i + 1 < nibbles; ++i) {
        const unsigned char b = at[i / 2];
        const int digit = (i % 2 == 0) ? (b >> 4) : (b & 0x0F);
        // A nibble above 9 is no decimal digit and counts as 9.
        units = units * 10 + (digit > 9 ? 9 : digit);
    }
    return (at[size - 1] & 0x0F) == 0x0D ? -units : units;
}

void packDecimal(unsigned char* at, std::size_t size, std::int64_t units) {
    const bool negative = units < 0;
    // Negated as unsigned, since the lowest 64-bit value has no positive counterpart.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::memset(at, 0, size);
    at[size - 1] = negative ? 0x0D : 0x0C;
    // Fills from the last digit backwards, starting in the high nibble beside the sign: -45 in two
    // bytes becomes 04 5D. Digits that do not fit are lost at the front.
    for (std::size_t i = size * 2 - 1; i-- > 0;) {
        const auto digit = static_cast<unsigned char>(magnitude % 10);
        magnitude /= 10;
        at[i / 2] = static_cast<unsigned char>(at[i / 2] | (i % 2 == 0 ? digit << 4 : digit));
    }
}

// Three digits give 999. Up to 18 digits fit; 19 would overflow the 64-bit value.
std::int64_t largestDecimal(int digits) {
    std::int64_t v = 1;
    for (int i = 0; i < digits; ++i) v *= 10;
    return v - 1;
}

void clearField(const FieldDesc& f, unsigned char* at, Clear how) {
    const bool low = how == Clear::Lowest, high = how == Clear::Highest;
    switch (f.type) {
    case FieldType::Text: std::memset(at, low ? 0x00 : (high ? 0xFF : ' '), f.size); return;
    case FieldType::Byte: at[0] = high ? 0xFF : 0x00; return;
    case FieldType::Short:
        putLittleEndian(
            at, f.size,
            low ? std::numeric_limits<std::int16_t>::min() : (high ? std::numeric_limits<std::int16_t>::max() : 0));
        return;
    case FieldType::Long:
    case FieldType::Date:
        putLittleEndian(
            at, f.size,
            low ? std::numeric_limits<std::int32_t>::min() : (high ? std::numeric_limits<std::int32_t>::max() : 0));
        return;
    case FieldType::Decimal:
        // The extremes follow the declared digits, not what the bytes could hold.
        packDecimal(at, f.size, low ? -largestDecimal(f.digits) : (high ? largestDecimal(f.digits) : 0));
        return;
    }
}

}  // namespace

std::int64_t numberOf(const FieldDesc& field, const unsigned char* at) {
    switch (field.type) {
    case FieldType::Byte: return at[0];
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::Date: return littleEndian(at, field.size);
    case FieldType::Decimal: return unpackDecimal(at, field.size);
    case FieldType::Text: break;
    }
    // Text has no numeric value and reads as 0; setNumber likewise leaves a text field untouched.
    return 0;
}

void setNumber(const FieldDesc& field, unsigned char* at, std::int64_t value) {
    switch (field.type) {
    case FieldType::Byte: at[0] = static_cast<unsigned char>(value); return;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::Date: putLittleEndian(at, field.size, value); return;
    case FieldType::Decimal: packDecimal(at, field.size, value); return;
    case FieldType::Text: return;
    }
}

void clearRecord(const FileLayout& layout, unsigned char* record, Clear how) {
    // Covers bytes that belong to no field as well. The fields must follow, since a two-byte
    // number left as blanks would read as 8224.
    std::memset(record, how == Clear::Highest ? 0xFF : (how == Clear::Lowest ? 0x00 : ' '), layout.recordLength);
    for (const FieldDesc& f : layout.fields) clearField(f, record + f.offset, how);
}

}  // namespace zor::files
