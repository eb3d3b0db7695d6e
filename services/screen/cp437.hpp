#pragma once
// CP437 character codes and the Unicode characters that show them.
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::screen::cp437 {

char32_t toUnicode(std::uint8_t code);
// The CP437 code of a Unicode character; 0 when CP437 has none.
std::uint8_t fromUnicode(char32_t ch);
// CP437 bytes as UTF-8 text.
std::string toUtf8(std::string_view cp437);
// UTF-8 text as CP437 bytes ('?' for what CP437 cannot show).
std::string fromUtf8(std::string_view utf8);

// Frequently drawn characters.
constexpr std::uint8_t LIGHT_SHADE = 0xB0;
constexpr std::uint8_t MEDIUM_SHADE = 0xB1;
constexpr std::uint8_t ARROW_UP = 0x18;
constexpr std::uint8_t ARROW_DOWN = 0x19;
constexpr std::uint8_t ARROW_RIGHT = 0x1A;
constexpr std::uint8_t ARROW_LEFT = 0x1B;

}  // namespace zor::screen::cp437
