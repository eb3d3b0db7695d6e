/*
 * Gives access to single fields of the record in a file's buffer, found through the file's layout
 * instead of a record type. An index is checked first, then turned into a descriptor and an
 * address in the buffer, and the field's type decides how the bytes are treated. Only the buffer
 * is touched: reading, positioning or saving is left to the caller's own file operations.
 */
#include "basefiles/browse_fields.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace zor::basefiles {
namespace {

using files::FieldType;

const files::FieldDesc& desc(files::DataFile& file, std::uint16_t field) {
    const auto& fields = file.layout().fields;
    if (field >= fields.size())
        throw std::out_of_range("no field " + std::to_string(field) + " in " + std::string(file.layout().fileName));
    return fields[field];
}

const files::FieldDesc& keyField(files::DataFile& file, int key) {
    const auto& keys = file.layout().keys;
    if (key < 0 || static_cast<std::size_t>(key) >= keys.size())
        throw std::out_of_range("no key " + std::to_string(key) + " in " + std::string(file.layout().fileName));
    return desc(file, keys[static_cast<std::size_t>(key)].field);
}

unsigned char* at(files::DataFile& file, const files::FieldDesc& d) { return file.buffer() + d.offset; }

}  // namespace

// The variable is given the field's address in the buffer, not a copy of its value. Only a text
// needs its length passed; the other types have a fixed size and pass 0. A decimal leaves the
// switch and throws.
screen::Var fieldVar(files::DataFile& file, std::uint16_t field) {
    const files::FieldDesc& d = desc(file, field);
    void* p = at(file, d);
    switch (d.type) {
    case FieldType::Short: return {screen::Var::Type::Int16, p, 0};
    case FieldType::Long: return {screen::Var::Type::Int32, p, 0};
    case FieldType::Byte: return {screen::Var::Type::UInt8, p, 0};
    case FieldType::Date: return {screen::Var::Type::Date, p, 0};
    case FieldType::Text: return {screen::Var::Type::Text, p, d.size};
    case FieldType::Decimal: break;
    }
    throw std::logic_error("a list cannot show the decimal field " + std::string(d.name));
}

// The result is 64-bit so that a caller can add one to the highest number without overflow: 32767
// in a 16-bit field becomes 32768, which compares as greater than largestNumber.
std::int64_t readNumber(files::DataFile& file, std::uint16_t field) {
    const files::FieldDesc& d = desc(file, field);
    const unsigned char* p = at(file, d);
    if (d.type == FieldType::Short) return reinterpret_cast<const Short*>(p)->value();
    if (d.type == FieldType::Long) return reinterpret_cast<const Long*>(p)->value();
    throw std::logic_error("the number field " + std::string(d.name) + " is no 16- or 32-bit number");
}

void writeNumber(files::DataFile& file, std::uint16_t field, std::int64_t value) {
    const files::FieldDesc& d = desc(file, field);
    // largestNumber also throws for a field that is neither Short nor Long, so the else branch
    // below can only meet a Long.
    if (value < std::numeric_limits<std::int32_t>::min() || value > largestNumber(file, field))
        throw std::out_of_range("the number " + std::to_string(value) + " does not fit " + std::string(d.name));
    unsigned char* p = at(file, d);
    if (d.type == FieldType::Short) *reinterpret_cast<Short*>(p) = static_cast<std::int16_t>(value);
    else *reinterpret_cast<Long*>(p) = static_cast<std::int32_t>(value);
}

std::int64_t largestNumber(files::DataFile& file, std::uint16_t field) {
    const files::FieldDesc& d = desc(file, field);
    if (d.type == FieldType::Short) return std::numeric_limits<std::int16_t>::max();
    if (d.type == FieldType::Long) return std::numeric_limits<std::int32_t>::max();
    throw std::logic_error("the number field " + std::string(d.name) + " is no 16- or 32-bit number");
}

// The length is given explicitly, so zero bytes inside a number key are kept. The string is a copy
// and outlasts a cleared buffer.
std::string keyBytes(files::DataFile& file, int key) {
    const files::FieldDesc& d = keyField(file, key);
    return {reinterpret_cast<const char*>(at(file, d)), d.size};
}

void putKeyBytes(files::DataFile& file, int key, std::string_view bytes) {
    const files::FieldDesc& d = keyField(file, key);
    // The size must match exactly, as it does for a value from keyBytes of the same key; a shorter
    // one would make memcpy read past its end.
    if (bytes.size() != d.size) throw std::logic_error("a key value of the wrong size for " + std::string(d.name));
    std::memcpy(at(file, d), bytes.data(), d.size);
}

void putKeyText(files::DataFile& file, int key, std::string_view text) {
    const files::FieldDesc& d = keyField(file, key);
    if (d.type == FieldType::Short || d.type == FieldType::Long) {
        // A number key takes the digits as a number; too many digits is the largest number.
        std::int64_t value = 0;
        // Characters other than digits are skipped, so "12a3" gives 123, and a text without digits
        // gives 0. Capping at every step keeps a long run of digits from overflowing the 64-bit
        // value.
        for (char c : text)
            if (c >= '0' && c <= '9')
                value = std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
        // The second cap is for 16-bit keys: "99999" becomes 32767, where writeNumber would
        // otherwise throw.
        return writeNumber(
            file, file.layout().keys[static_cast<std::size_t>(key)].field,
            std::min(value, largestNumber(file, file.layout().keys[static_cast<std::size_t>(key)].field)));
    }
    if (d.type != FieldType::Text) throw std::logic_error("the key field " + std::string(d.name) + " is no text");
    unsigned char* p = at(file, d);
    // A text longer than the field is cut; an empty one leaves the whole field blank.
    const std::size_t n = std::min<std::size_t>(text.size(), d.size);
    std::memcpy(p, text.data(), n);
    std::memset(p + n, ' ', d.size - n);
}

}  // namespace zor::basefiles
