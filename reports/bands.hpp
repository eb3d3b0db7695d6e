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
// first text; a band of no lines is a single carriage return. An amount wider than its mask
// takes blank columns on its left (see Field::widened).
//
// A field writes its characters straight into the band's image (masks are read once, when
// the field is declared): a report prints a band for every record it lists.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/values/decimal.hpp"
#include "services/values/fields.hpp"
#include "services/values/masks.hpp"

namespace zor::reports {

struct Field {
    int line = 1;
    int column = 1;
    int width = 0;                     // characters the field takes on its line
    std::function<void(char*)> write;  // writes exactly `width` characters there
    // An amount's text beyond its mask (empty for other fields). An amount too wide for its
    // mask extends to the left over blank columns of its line, keeping at least one blank
    // before it, and prints as asterisks only when there is no such room.
    std::function<std::string()> widened{};
};

struct Band {
    int lines = 0;
    std::vector<Field> fields;

    std::string render() const;
    void renderInto(std::string& image) const;  // the same, in storage the caller keeps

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
    };
    mutable Layout layout{};

private:
    void widenAmounts(std::string& image, const std::vector<std::size_t>& lineStart) const;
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

// Every source becomes a getter: a getter is kept as it is, a variable is read through its
// address when the band prints.
template <class S>
auto hold(const S& source) {
    if constexpr (std::invocable<const S&>) return source;
    else return [p = &source]() -> const S& { return *p; };
}

template <class S>
concept Getter = std::invocable<const S&>;

void fitText(char* out, std::string_view text, int width);

}  // namespace detail

// A text that stands as it is.
Field constant(int line, int column, std::string text);
// A rule of `count` hyphens (or another character).
Field rule(int line, int column, int count, char c = '-');

// The first `width` characters of a text variable, blank-padded to the width.
template <class S>
Field text(int line, int column, const S& source, int width) {
    width = std::max(width, 0);
    return {line, column, width,
            [src = detail::hold(source), width](char* out) { detail::fitText(out, detail::textOf(src()), width); }};
}

// A number through a mask (services/values/masks.hpp), right-aligned in the mask.
template <class S>
Field number(int line, int column, const S& source, masks::Mask mask, Zero zero = Zero::Shown) {
    const int width = static_cast<int>(mask.width());
    auto src = detail::hold(source);
    return {line, column, width,
            [src, mask, zero](char* out) { mask.formatInto(out, detail::numberOf(src()), zero == Zero::Blank); },
            [src, mask, zero] { return mask.formatWidened(detail::numberOf(src()), zero == Zero::Blank); }};
}
template <class S>
Field number(int line, int column, const S& source, std::string_view mask, Zero zero = Zero::Shown) {
    return number(line, column, source, masks::Mask(mask), zero);
}

// A day number through a date mask; no date prints blanks.
template <class S>
Field date(int line, int column, const S& source, std::string_view mask = "#0/00/00") {
    masks::Mask picture(mask);
    const int width = static_cast<int>(picture.width());
    return {line, column, width, [src = detail::hold(source), picture = std::move(picture)](char* out) {
                picture.formatDateInto(out, detail::dayOf(src()));
            }};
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
