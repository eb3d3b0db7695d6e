#pragma once
// Declaration of a data file: its record layout and its keys, as data that the file
// layer, the exporter and the checker drive.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "services/values/fields.hpp"

namespace zor::files {

enum class FieldType { Short, Long, Byte, Date, Decimal, Text };

struct FieldDesc {
    std::string_view name;  // without prefix: "COMPANY"
    FieldType type;
    std::uint16_t offset;
    std::uint16_t size;
    std::uint8_t digits = 0;  // decimal(n,p): n
    std::uint8_t places = 0;  // decimal(n,p): p
};

struct KeyDesc {
    std::string_view name;  // "NAMEKEY"
    std::uint16_t field;    // index into the layout's fields
    bool unique;            // refuses a second record with an equal value
    bool leaveOutEmpty;     // records whose value is 0 or blanks are not in this key
};

struct FileLayout {
    std::string_view fileName;  // "ACCOUNTS.DAT"
    std::string_view prefix;    // "ACC"
    std::uint16_t recordLength;
    std::span<const FieldDesc> fields;
    std::span<const KeyDesc> keys;
    // A companion layout keeps its records in tables of its own inside its host's file
    // (fileName is the host's), under the host's cipher key, so that one commit can cover
    // a record of the host and its companion record. The host names its companions.
    const FileLayout* host = nullptr;
    std::span<const FileLayout* const> companions = {};
};

// clang-format off
template <class T> struct FieldTraits;
template <> struct FieldTraits<Short> { static constexpr FieldType type = FieldType::Short; static constexpr int digits = 0, places = 0; };
template <> struct FieldTraits<Long> { static constexpr FieldType type = FieldType::Long; static constexpr int digits = 0, places = 0; };
template <> struct FieldTraits<DateField> { static constexpr FieldType type = FieldType::Date; static constexpr int digits = 0, places = 0; };
template <> struct FieldTraits<Byte> { static constexpr FieldType type = FieldType::Byte; static constexpr int digits = 0, places = 0; };
template <std::size_t N> struct FieldTraits<Text<N>> { static constexpr FieldType type = FieldType::Text; static constexpr int digits = 0, places = 0; };
template <> struct FieldTraits<PhoneText> { static constexpr FieldType type = FieldType::Text; static constexpr int digits = 0, places = 0; };
template <> struct FieldTraits<MoneyText> { static constexpr FieldType type = FieldType::Text; static constexpr int digits = 0, places = 0; };
template <int N, int P> struct FieldTraits<Packed<N, P>> { static constexpr FieldType type = FieldType::Decimal; static constexpr int digits = N, places = P; };
// clang-format on

}  // namespace zor::files

// One row of a layout's field table, taken from the record struct itself.
#define ZOR_FIELD(Rec, NAME)                                                                                    \
    ::zor::files::FieldDesc {                                                                                   \
#NAME, ::zor::files::FieldTraits < decltype(Rec::NAME)> ::type,                                         \
            static_cast < std::uint16_t>(offsetof(Rec, NAME)), static_cast < std::uint16_t>(sizeof(Rec::NAME)), \
            static_cast < std::uint8_t>(::zor::files::FieldTraits <decltype(Rec::NAME)>::digits),               \
            static_cast < std::uint8_t>(::zor::files::FieldTraits <decltype(Rec::NAME)>::places)                \
    }
