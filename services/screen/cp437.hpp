#pragma once
// The display's side of code page 437: what a cell shows and what a typed character puts in
// one. Unlike the record texts' conversions (services/values/cp437.hpp), a null cell shows as
// a blank, control characters are keys rather than text, and what CP437 lacks becomes '?'.
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::screen::cp437 {

// The character a cell of this code shows.
char32_t shownAs(std::uint8_t code);
// The code a typed character puts in a cell; 0 when CP437 has none or it is a control character.
std::uint8_t typedCode(char32_t ch);
// Cells as the UTF-8 text they show.
std::string shownUtf8(std::string_view cells);
// UTF-8 text as cells ('?' for what CP437 cannot show).
std::string cellsOf(std::string_view utf8);

// Frequently drawn characters.
constexpr std::uint8_t LIGHT_SHADE = 0xB0;
constexpr std::uint8_t MEDIUM_SHADE = 0xB1;
constexpr std::uint8_t ARROW_UP = 0x18;
constexpr std::uint8_t ARROW_DOWN = 0x19;
constexpr std::uint8_t ARROW_RIGHT = 0x1A;
constexpr std::uint8_t ARROW_LEFT = 0x1B;

}  // namespace zor::screen::cp437
