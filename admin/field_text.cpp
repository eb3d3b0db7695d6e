/*
 * Converts one field of a record image to text and back, steered by the type, offset and size in
 * its FieldDesc. fieldToText decodes the bytes; textToField hands the text to the store function
 * for the type, which checks everything before it writes. Refused text therefore comes back as a
 * message with the record unchanged, and "" means stored. Blank text is stored as zero in numbers
 * and dates and as blanks in text fields. A layout these functions cannot handle throws
 * logic_error, since no other input would cure it.
 */
#include "admin/field_text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "services/values/cp437.hpp"
#include "services/values/dates.hpp"
#include "services/values/fields.hpp"

namespace zor::admin {
namespace {

using files::FieldDesc;
using files::FieldType;

// Runs fn with a Packed<N, P> placed over the field's bytes, for the decimal shapes that the
// layouts use.
template <class Bytes, class Fn>
auto withPacked(const FieldDesc& f, Bytes* at, Fn&& fn) {
    auto as = [&]<int N, int P>() {
        using Field = std::conditional_t<std::is_const_v<Bytes>, const Packed<N, P>, Packed<N, P>>;
        // N digits and a sign nibble, rounded up to whole bytes: 7 digits take 4. A larger Packed
        // would make the cast below reach into the neighbouring field.
        static_assert(sizeof(Field) == (N + 2) / 2);
        return fn(*reinterpret_cast<Field*>(at));
    };
    // The key is digits times 100 plus places, so decimal(7,2) is 702. A layout with a new shape
    // needs its own case here. fn is compiled for every case and must return the same type in
    // each, because the return type is deduced.
    switch (f.digits * 100 + f.places) {
    case 300: return as.template operator()<3, 0>();
    case 302: return as.template operator()<3, 2>();
    case 500: return as.template operator()<5, 0>();
    case 502: return as.template operator()<5, 2>();
    case 700: return as.template operator()<7, 0>();
    case 702: return as.template operator()<7, 2>();
    case 900: return as.template operator()<9, 0>();
    case 902: return as.template operator()<9, 2>();
    case 1102: return as.template operator()<11, 2>();
    }
    throw std::logic_error("decimal(" + std::to_string(f.digits) + "," + std::to_string(f.places) + ") of field " +
                           std::string(f.name) + " has no conversion");
}

// Copying through IntField's bytes lets the field start at any offset, aligned or not, and leaves
// the stored format to IntField; writeInt is the reverse.
template <class Int>
Int readInt(const unsigned char* at) {
    IntField<Int> v;
    std::memcpy(v.bytes, at, sizeof(Int));
    return v;
}

template <class Int>
void writeInt(unsigned char* at, Int value) {
    IntField<Int> v;
    v = value;
    std::memcpy(at, v.bytes, sizeof(Int));
}

std::string_view trimmedBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Day 0 gives empty text, which storeDate turns back into 0, so an empty date survives the round
// trip.
std::string dateText(std::int32_t day) {
    if (day == 0) return "";
    auto ymd = dates::fromDayNumber(day);
    char out[16];
    std::snprintf(out, sizeof out, "%02d/%02d/%04d", ymd.month, ymd.day, ymd.year);
    return out;
}

// Whole digits only (an optional sign first); nullopt for anything else.
std::optional<long long> wholeNumber(std::string_view s) {
    // Blank input counts as 0, while a lone sign has no digits and is refused below.
    if (s.empty()) return 0;
    if (s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Overflow in either direction becomes the largest long long, which is above each upper bound
    // textToField passes, so storeInt reports "out of range" instead of "not a number".
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<long long>::max();
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string storeInt(const FieldDesc& f, std::string_view text, unsigned char* at, long long lo, long long hi) {
    auto v = wholeNumber(trimmedBlanks(text));
    if (!v) return "not a number";
    // This test must precede the casts below, which would otherwise cut 70000 down to 4464 for a
    // Short.
    if (*v < lo || *v > hi) return "out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    switch (f.type) {
    case FieldType::Short: writeInt<std::int16_t>(at, static_cast<std::int16_t>(*v)); break;
    case FieldType::Byte: *at = static_cast<unsigned char>(*v); break;
    default: writeInt<std::int32_t>(at, static_cast<std::int32_t>(*v)); break;
    }
    return "";
}

// Accepts neither signs nor blanks, and the limit of four characters keeps the value at 9999 or
// less.
std::optional<int> digitsOf(std::string_view s) {
    if (s.empty() || s.size() > 4) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string storeDate(std::string_view text, unsigned char* at) {
    text = trimmedBlanks(text);
    if (text.empty()) {
        writeInt<std::int32_t>(at, 0);
        return "";
    }
    const char* bad = "invalid date (mm/dd/yyyy, 01/01/1801 to 12/31/2099)";
    // For "2/7/2004" the slashes are at 1 and 3, giving month 2, day 7 and year 2004. A third
    // slash ends up in the year text, where digitsOf refuses it.
    auto first = text.find('/'), second = text.find('/', first == text.npos ? 0 : first + 1);
    if (first == text.npos || second == text.npos) return bad;
    auto m = digitsOf(text.substr(0, first));
    auto d = digitsOf(text.substr(first + 1, second - first - 1));
    auto yearText = text.substr(second + 1);
    auto y = digitsOf(yearText);
    // Month and day may have one digit, but the year needs all four characters, so "04" is not
    // taken for the year 4. Whatever passes here can still be refused by dayNumber.
    if (!m || !d || !y || yearText.size() != 4 || *m > 12 || *d > 31) return bad;
    auto day = dates::dayNumber(*y, *m, *d);
    if (!day) return bad;
    writeInt<std::int32_t>(at, *day);
    return "";
}

// A sign, digits and at most one point, with a digit somewhere.
bool looksDecimal(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    if (s.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    return std::count(s.begin(), s.end(), '.') <= 1 && s.find_first_of("0123456789") != std::string_view::npos;
}

// Digits before the point, leading zeros not counted.
std::size_t wholeDigits(std::string_view number) {
    // "-007.50" counts 1 and ".5" counts 0, so padding with zeros does not make a number too long.
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) number.remove_prefix(1);
    number = number.substr(0, number.find('.'));
    while (!number.empty() && number.front() == '0') number.remove_prefix(1);
    return number.size();
}

// clang-format off
std::string storeDecimal(const FieldDesc& f, std::string_view text, unsigned char* at) {
    text = trimmedBlanks(text);
    // For decimal(5,2) limit becomes 100000 and largest reads 999.99, so "1000", with four whole
    // digits where three fit, is refused.
    std::int64_t limit = 1;
    for (int i = 0; i < f.digits; ++i) limit *= 10;
    const std::string largest = Decimal::fromUnits(limit - 1, f.places).toString();
    // Too many digits is out of range even where the number would not fit in 64 bits.
    if (looksDecimal(text) && wholeDigits(text) > static_cast<std::size_t>(f.digits - f.places))
        return "out of range (-" + largest + " to " + largest + ")";
    auto value = text.empty() ? std::optional<Decimal>(Decimal(0)) : Decimal::parse(text);
    if (!value) return "not a number";
    const auto units = value->unitsAt(f.places);
    const auto magnitude = units < 0 ? -units : units;
    // Extra places are refused only if they change the value: in a decimal(5,2) "12.340" passes
    // and "12.345" does not. Testing this before the magnitude gives "999.999" the message about
    // places.
    if (value->scale() > f.places && value->rounded(f.places) != *value)
        return "out of range (at most " + std::to_string(f.places) + " places after the point)";
    if (magnitude >= limit) return "out of range (-" + largest + " to " + largest + ")";
    // The first write to the record, reached only after each check has passed.
    withPacked(f, at, [&](auto& packed) { packed = *value; return 0; });
    return "";
}
// clang-format on

// A control character would go raw into a printed report (an escape sequence, a line feed
// that splits the line); in UTF-8 each is one byte that no other character contains.
std::string controlCharacterIn(std::string_view text) {
    std::size_t character = 0;
    for (const char ch : text) {
        // Where char is signed, bytes above 0x7F are negative and would pass for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        // Continuation bytes of UTF-8 (10xxxxxx) are not counted, so the position is in characters
        // from 1: a tab after a two-byte letter is character 2, reported as 0x09.
        if ((c & 0xC0) != 0x80) ++character;
        if (c < 0x20 || c == 0x7F) {
            static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
            return "character " + std::to_string(character) + " is the control character 0x" + HEX_DIGITS[c >> 4] +
                   HEX_DIGITS[c & 0xF];
        }
    }
    return "";
}

std::string storeText(const FieldDesc& f, std::string_view text, unsigned char* at) {
    if (auto control = controlCharacterIn(text); !control.empty()) return control;
    auto converted = cp437::fromUtf8(text);
    if (!converted.ok) return "character " + std::to_string(converted.badAt + 1) + " is not in code page 437";
    // Measured after conversion, where each character is one byte; a letter that takes two bytes
    // in UTF-8 uses one here.
    if (converted.bytes.size() > f.size) return "text too long (at most " + std::to_string(f.size) + " characters)";
    // Blanks first, then the text over them, so a shorter value leaves no remains of the old one.
    // Leading blanks in the text are kept, unlike in the other store functions.
    std::memset(at, ' ', f.size);
    std::memcpy(at, converted.bytes.data(), converted.bytes.size());
    return "";
}

}  // namespace

std::string fieldToText(const FieldDesc& f, const unsigned char* record) {
    const unsigned char* at = record + f.offset;
    switch (f.type) {
    case FieldType::Short: return std::to_string(readInt<std::int16_t>(at));
    case FieldType::Long: return std::to_string(readInt<std::int32_t>(at));
    case FieldType::Byte: return std::to_string(*at);
    case FieldType::Date: return dateText(readInt<std::int32_t>(at));
    case FieldType::Decimal: return withPacked(f, at, [](auto& packed) { return packed.value().toString(); });
    case FieldType::Text: {
        std::string_view bytes(reinterpret_cast<const char*>(at), f.size);
        while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
        return cp437::toUtf8(bytes);
    }
    }
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // FieldType; a value outside the six cases ends here.
    throw std::logic_error("field " + std::string(f.name) + " has an unknown type");
}

std::string textToField(const FieldDesc& f, std::string_view text, unsigned char* record) {
    unsigned char* at = record + f.offset;
    switch (f.type) {
    case FieldType::Short: return storeInt(f, text, at, -32768, 32767);
    case FieldType::Long:
        return storeInt(f, text, at, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max());
    case FieldType::Byte: return storeInt(f, text, at, 0, 255);
    case FieldType::Date: return storeDate(text, at);
    case FieldType::Decimal: return storeDecimal(f, text, at);
    case FieldType::Text: return storeText(f, text, at);
    }
    throw std::logic_error("field " + std::string(f.name) + " has an unknown type");
}

}  // namespace zor::admin
