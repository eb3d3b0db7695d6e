#pragma once
// Record texts are code page 437 bytes; people's texts (CSV, the terminal) are UTF-8.
// Every one of the 256 bytes has its own character, so a text goes out and comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor::cp437 {

// The character the PC shows for a byte (0x00 as the symbol for null).
char32_t toUnicode(std::uint8_t code);
// The byte of a character; plain control characters are the bytes of the same value.
std::optional<std::uint8_t> fromUnicode(char32_t ch);

std::string toUtf8(std::string_view bytes);

struct Decoded {
    std::string bytes;
    std::size_t badAt = 0;  // on failure: character position (from 0) of what could not be converted
    bool ok = true;
};
// A character that code page 437 lacks, or text that is not UTF-8, fails.
Decoded fromUtf8(std::string_view utf8);

// The capital of a letter where code page 437 has one: a-z, and the accented small letters
// whose capitals it holds (é É, ä Ä, ö Ö, ü Ü, ñ Ñ, å Å, æ Æ, ç Ç). Other bytes stand as they are.
char upper(char byte);

void appendUtf8(std::string& out, char32_t ch);
// The next character of UTF-8 text from position i (moved past it); nullopt when malformed.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& i);

}  // namespace zor::cp437
