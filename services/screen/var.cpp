/*
 * Reads and stores the variable behind ptr_ in the way its type_ calls for. Numbers travel as
 * Decimal through number() and setNumber(), texts through text() and setText(), and each pair
 * falls back on the other when the type is of the other sort. Phone and Money sit between the two:
 * their bytes are text, but they count as numeric and are converted by masks. An unbound Var reads
 * as zero or empty text and stores nothing.
 */
#include "services/screen/var.hpp"

#include <bit>
#include <cstring>
#include <limits>

#include "services/values/masks.hpp"

namespace zor::screen {
namespace {

static_assert(std::endian::native == std::endian::little, "record integers and program integers share one byte order");

// Copying the bytes asks no alignment of p, which a cast to T* would.
template <class T>
T load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
void save(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// For 4 digits and 2 places, units ends at 10000 and the limit is 9999 units, or 99.99. The 18
// digits that bind gives a Decimal still fit in 64 bits; 19 would overflow.
Decimal limitOfDigits(int digits, int places) {
    std::int64_t units = 1;
    for (int i = 0; i < digits; ++i) units *= 10;
    return Decimal::fromUnits(units - 1, places);
}

// The result is exactly width bytes long, which setText relies on when it copies p.size() bytes
// into the variable.
std::string padded(std::string_view s, int width) {
    std::string out(s.substr(0, static_cast<std::size_t>(width)));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

}  // namespace

// clang-format off
bool Var::numeric() const {
    switch (type_) {
    case Type::Int16: case Type::Int32: case Type::UInt8: case Type::Date:
    case Type::Packed: case Type::Phone: case Type::Money: case Type::Decimal:
        return true;
    default:
        return false;
    }
}
// clang-format on

Decimal Var::number() const {
    switch (type_) {
    case Type::Int16: return Decimal(load<std::int16_t>(ptr_));
    case Type::Int32:
    case Type::Date: return Decimal(load<std::int32_t>(ptr_));
    case Type::UInt8: return Decimal(load<std::uint8_t>(ptr_));
    // The digits and places of a Packed are template arguments, so only the function that bind
    // stored knows the real type behind the pointer.
    case Type::Packed: return get_(ptr_);
    case Type::Phone: return Decimal(static_cast<long long>(masks::phoneDigits(text())));
    case Type::Money: return Decimal(static_cast<long long>(masks::moneyDollars(text())));
    case Type::Decimal: return *static_cast<const Decimal*>(ptr_);
    case Type::Text:
    case Type::String: {
        // Text that does not parse as a number reads as zero.
        auto d = masks::parseNumber(text());
        return d ? *d : Decimal{};
    }
    case Type::None: break;
    }
    return {};
}

Decimal Var::minimum() const {
    switch (type_) {
    case Type::Int16: return Decimal(std::numeric_limits<std::int16_t>::min());
    case Type::Int32: return Decimal(std::numeric_limits<std::int32_t>::min());
    case Type::Packed:
    case Type::Decimal: return -limitOfDigits(digits_, places_);
    // Date ends here too, so setNumber refuses negative day numbers although the variable is a
    // signed integer.
    default: return Decimal(0);
    }
}

Decimal Var::maximum() const {
    switch (type_) {
    case Type::Int16: return Decimal(std::numeric_limits<std::int16_t>::max());
    case Type::Int32:
    case Type::Date: return Decimal(std::numeric_limits<std::int32_t>::max());
    case Type::UInt8: return Decimal(255);
    case Type::Packed:
    case Type::Decimal: return limitOfDigits(digits_, places_);
    case Type::Phone: return Decimal(9999999999LL);
    case Type::Money: return Decimal(99999999LL);
    default: return Decimal(0);
    }
}

bool Var::setNumber(const Decimal& value) const {
    if (!numeric()) {
        if (type_ == Type::None) return false;
        setText(value.toString());
        return true;
    }
    // Rounding comes before the range check, so the value tested is the one stored: 255.4 fits a
    // UInt8 as 255. The check in turn keeps the narrowing casts below from losing anything.
    const Decimal v = type_ == Type::Packed || type_ == Type::Decimal ? value.rounded(places_) : value.rounded(0);
    if (v < minimum() || v > maximum()) return false;
    const auto whole = v.whole();
    switch (type_) {
    case Type::Int16: save(ptr_, static_cast<std::int16_t>(whole)); break;
    case Type::Int32:
    case Type::Date: save(ptr_, static_cast<std::int32_t>(whole)); break;
    case Type::UInt8: save(ptr_, static_cast<std::uint8_t>(whole)); break;
    case Type::Packed: set_(ptr_, v); break;
    case Type::Phone: setText(masks::phoneText(whole)); break;
    case Type::Money: setText(masks::moneyText(whole)); break;
    case Type::Decimal: *static_cast<Decimal*>(ptr_) = v; break;
    default: break;
    }
    return true;
}

std::string Var::text() const {
    switch (type_) {
    case Type::Text:
    case Type::Phone:
    case Type::Money: return std::string(static_cast<const char*>(ptr_), static_cast<std::size_t>(width_));
    case Type::String: return padded(*static_cast<const std::string*>(ptr_), width_);
    case Type::None: return {};
    // number() calls text() only for types handled above, so the two cannot call each other
    // without end.
    default: return number().toString();
    }
}

void Var::setText(std::string_view s) const {
    switch (type_) {
    case Type::Text:
    case Type::Phone:
    case Type::Money: {
        std::string p = padded(s, width_);
        std::memcpy(ptr_, p.data(), p.size());
        break;
    }
    case Type::String: *static_cast<std::string*>(ptr_) = padded(s, width_); break;
    case Type::None: break;
    // Unparsable text stores zero, while a number out of range leaves the old value, since
    // setNumber then stores nothing.
    default: {
        auto d = masks::parseNumber(s);
        setNumber(d ? *d : Decimal{});
        break;
    }
    }
}

void Var::clear() const {
    // Phone and Money are numeric but are cleared to blanks, not to the text of a zero.
    if (numeric() && type_ != Type::Phone && type_ != Type::Money) setNumber(Decimal{});
    else setText("");
}

}  // namespace zor::screen
