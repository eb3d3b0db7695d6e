#pragma once
// Report bands as data: a band is a number of print lines and the fields placed on them at
// line and column (both from 1). A field is a constant text or a variable printed through a
// mask (or in the first n characters of a text); its text is made each time the band prints,
// so a band declared once prints whatever its variables hold at that moment.
//
// Variables are referred to, not copied: declare a band next to the values it shows and let
// it live no longer than they do. A getter (a lambda) may stand wherever a variable may.
//
// How a band prints: each line with something on it is its text (blanks kept up to the end
// of its last field) and a carriage return and line feed; an empty line is a bare line feed;
// a band that starts with empty lines returns the head with a carriage return before its
// first text; a band of no lines is a single carriage return. A number too wide for its
// mask extends to the left over blank columns of its line, keeping at least one blank before
// it, and prints as asterisks only when there is no such room.
//
// A field is data: its kind, the variable it reads (and how that type of variable is read, a
// plain function chosen when the field is declared) and its mask, read once then. The band's
// engine writes each field's characters straight into the band's image: a report prints a
// band for every record it lists.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "reports/date_picture.hpp"
#include "services/values/decimal.hpp"
#include "services/values/fields.hpp"
#include "services/values/masks.hpp"

namespace zor::reports {

enum class FieldKind : unsigned char {
    Constant,  // its characters as declared: a text or a rule
    Text,      // the first `width` characters of a text variable, blank-padded
    Number,    // a number through its mask
    Date,      // a day number through its date mask
};

struct Field {
    int line = 1;
    int column = 1;
    int width = 0;  // characters the field takes on its line
    FieldKind kind = FieldKind::Constant;
    bool blankWhenZero = false;           // a Number of 0 prints blanks
    std::string characters{};             // a Constant's
    masks::Mask mask{};                   // a Number's
    std::shared_ptr<DatePicture> date{};  // a Date's mask, with the texts of the days it printed
    // The variable read when the band prints, or the getter the field keeps (`getter`), and the
    // reading of its type that the kind uses.
    const void* source = nullptr;
    std::shared_ptr<const void> getter{};
    void (*writeText)(const void* source, char* out, int width) = nullptr;
    Decimal (*readNumber)(const void* source) = nullptr;
    std::int32_t (*readDay)(const void* source) = nullptr;
};

struct Band {
    int lines = 0;
    std::vector<Field> fields;

    std::string render() const;
    void renderInto(std::string& image) const;            // the same, in storage the caller keeps
    int lineFeeds() const { return std::max(lines, 0); }  // in its image: one a line

    // The band's blank image and where its lines start, laid out at the first print and again
    // only when the fields have moved: a report prints a band for every record it lists.
    class Layout {
        friend struct Band;
        struct Place {
            int line, column, width;
            friend bool operator==(const Place&, const Place&) = default;
        };
        std::vector<Place> laidOutFor;
        int lines = -1;
        std::string blank;
        std::vector<std::size_t> lineStart;
        std::vector<std::size_t> fieldAt;  // where each field's characters go in the image
        std::string widened;               // an amount's text beyond its mask
    };
    mutable Layout layout{};

private:
    void widenAmounts(std::string& image) const;
    void layOut() const;
};

using masks::Zero;

namespace detail {

inline std::string_view textOf(const std::string& s) { return s; }
inline std::string_view textOf(std::string_view s) { return s; }
inline std::string_view textOf(const char* s) { return s; }
template <std::size_t N>
std::string_view textOf(const Text<N>& t) {
    return t.view();
}

template <class T>
Decimal numberOf(const T& v) {
    if constexpr (std::is_convertible_v<const T&, Decimal>) return Decimal(v);
    else return Decimal(static_cast<long long>(v));  // record integers (Short, Long, Byte)
}

template <class T>
std::int32_t dayOf(const T& v) {
    return static_cast<std::int32_t>(v);
}

template <class S>
concept Getter = std::invocable<const S&>;

// What a source holds when the band prints: the variable, or what its getter gives.
template <class S>
decltype(auto) valueOf(const void* source) {
    const S& s = *static_cast<const S*>(source);
    if constexpr (Getter<S>) return s();
    else return (s);
}

void fitText(char* out, std::string_view text, int width);

template <class S>
void writeText(const void* source, char* out, int width) {
    fitText(out, textOf(valueOf<S>(source)), width);
}
template <class S>
Decimal readNumber(const void* source) {
    return numberOf(valueOf<S>(source));
}
template <class S>
std::int32_t readDay(const void* source) {
    return dayOf(valueOf<S>(source));
}

// A variable is read through its address when the band prints; a getter is kept by the field.
template <class S>
Field reading(const S& source, Field field) {
    if constexpr (Getter<S>) {
        auto kept = std::make_shared<const S>(source);
        field.source = kept.get();
        field.getter = std::move(kept);
    } else {
        field.source = &source;
    }
    return field;
}

}  // namespace detail

// A text that stands as it is.
Field constant(int line, int column, std::string text);
// A rule of `count` hyphens (or another character).
Field rule(int line, int column, int count, char c = '-');

// The first `width` characters of a text variable, blank-padded to the width.
template <class S>
Field text(int line, int column, const S& source, int width) {
    return detail::reading(source, {.line = line,
                                    .column = column,
                                    .width = std::max(width, 0),
                                    .kind = FieldKind::Text,
                                    .writeText = &detail::writeText<S>});
}

// A number through a mask (services/values/masks.hpp), right-aligned in the mask.
template <class S>
Field number(int line, int column, const S& source, masks::Mask mask, Zero zero = Zero::Shown) {
    const int width = static_cast<int>(mask.width());
    return detail::reading(source, {.line = line,
                                    .column = column,
                                    .width = width,
                                    .kind = FieldKind::Number,
                                    .blankWhenZero = zero == Zero::Blank,
                                    .mask = std::move(mask),
                                    .readNumber = &detail::readNumber<S>});
}
template <class S>
Field number(int line, int column, const S& source, std::string_view mask, Zero zero = Zero::Shown) {
    return number(line, column, source, masks::Mask(mask), zero);
}

// A day number through a date mask; no date prints blanks.
template <class S>
Field date(int line, int column, const S& source, std::string_view mask = "#0/00/00") {
    auto picture = std::make_shared<DatePicture>(mask);
    const int width = static_cast<int>(picture->width());
    return detail::reading(source, {.line = line,
                                    .column = column,
                                    .width = width,
                                    .kind = FieldKind::Date,
                                    .date = std::move(picture),
                                    .readDay = &detail::readDay<S>});
}

// Temporaries are refused: the band would print a value that no longer exists.
// clang-format off
template <class S> requires(!detail::Getter<S>)
Field text(int, int, const S&&, int) = delete;
template <class S> requires(!detail::Getter<S>)
Field number(int, int, const S&&, std::string_view, Zero = Zero::Shown) = delete;
template <class S> requires(!detail::Getter<S>)
Field number(int, int, const S&&, masks::Mask, Zero = Zero::Shown) = delete;
template <class S> requires(!detail::Getter<S>)
Field date(int, int, const S&&, std::string_view = "#0/00/00") = delete;
// clang-format on

}  // namespace zor::reports
