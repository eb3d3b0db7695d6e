#pragma once
// A reference to the variable behind a screen field: a record field (ACC.COMPANY) or a
// program variable. Fields move values between the screen and their Var; the Var knows
// how to read and store its own type (range, rounding, padding).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/values/decimal.hpp"
#include "services/values/fields.hpp"

namespace zor::screen {

class Var {
public:
    enum class Type : std::uint8_t { None, Int16, Int32, UInt8, Date, Packed, Text, String, Phone, Money, Decimal };

    Var() = default;

    Type type() const { return type_; }
    bool bound() const { return type_ != Type::None; }
    // Numbers, dates (as day numbers), phone texts (as their ten digits) and money texts
    // (as whole dollars) read and store as numbers; texts as texts.
    bool numeric() const;

    Decimal number() const;
    // False, and nothing stored, when the value does not fit the variable.
    bool setNumber(const Decimal& value) const;
    // Smallest and largest value the variable holds (whole numbers; decimals by digits).
    Decimal minimum() const;
    Decimal maximum() const;

    std::string text() const;                // texts: the full padded text; numbers: plain digits
    void setText(std::string_view s) const;  // texts: cut or blank-padded to the width
    int width() const { return width_; }

    void clear() const;  // zero or blanks (the variable, not the reference)

    // Construction: use bind() below.
    using GetPacked = Decimal (*)(const void*);
    using SetPacked = void (*)(void*, const Decimal&);
    Var(Type type, void* ptr, int width, int digits = 0, int places = 0, GetPacked get = nullptr,
        SetPacked set = nullptr)
        : type_(type), ptr_(ptr), width_(width), digits_(digits), places_(places), get_(get), set_(set) {}
    int digits() const { return digits_; }
    int places() const { return places_; }
    const void* address() const { return ptr_; }

private:
    Type type_ = Type::None;
    void* ptr_ = nullptr;
    int width_ = 0;
    int digits_ = 0;
    int places_ = 0;
    GetPacked get_ = nullptr;
    SetPacked set_ = nullptr;
};

inline Var bind(Short& v) { return {Var::Type::Int16, &v, 0}; }
inline Var bind(Long& v) { return {Var::Type::Int32, &v, 0}; }
inline Var bind(Byte& v) { return {Var::Type::UInt8, &v, 0}; }
inline Var bind(DateField& v) { return {Var::Type::Date, &v, 0}; }
inline Var bind(PhoneText& v) { return {Var::Type::Phone, &v, 14}; }
inline Var bind(MoneyText& v) { return {Var::Type::Money, &v, 11}; }
template <std::size_t N>
Var bind(Text<N>& v) {
    return {Var::Type::Text, v.bytes, static_cast<int>(N)};
}
template <int N, int P>
// clang-format off
Var bind(Packed<N, P>& v) {
    return {Var::Type::Packed, &v, static_cast<int>(v.size), N, P,
            [](const void* p) { return static_cast<const Packed<N, P>*>(p)->value(); },
            [](void* p, const Decimal& d) { *static_cast<Packed<N, P>*>(p) = d; }};
}
// clang-format on

inline Var bind(std::int16_t& v) { return {Var::Type::Int16, &v, 0}; }
inline Var bind(std::int32_t& v) { return {Var::Type::Int32, &v, 0}; }
inline Var bind(std::uint8_t& v) { return {Var::Type::UInt8, &v, 0}; }
// A day number held in a plain integer (0 = no date).
inline Var bindDate(std::int32_t& v) { return {Var::Type::Date, &v, 0}; }
// A program text variable of a fixed width (kept blank-padded to that width).
inline Var bind(std::string& v, int width) { return {Var::Type::String, &v, width}; }
// A program decimal, stored rounded half up to the given places.
inline Var bind(Decimal& v, int places) { return {Var::Type::Decimal, &v, 0, 18, places}; }

}  // namespace zor::screen
