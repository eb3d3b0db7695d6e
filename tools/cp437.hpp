#pragma once
// Record texts are code page 437 bytes; files for people (CSV) are UTF-8. Every one of the
// 256 bytes has its own character, so a text goes out and comes back unchanged.
#include <optional>
#include <string>
#include <string_view>

namespace zor::tools {

std::string cp437ToUtf8(std::string_view bytes);

struct Cp437Result {
    std::string bytes;
    std::size_t badAt = 0;  // on failure: character position (from 0) of what could not be converted
    bool ok = true;
};
// Plain control characters are taken as the bytes of the same value; a character that code
// page 437 lacks, or text that is not UTF-8, fails.
Cp437Result utf8ToCp437(std::string_view utf8);

}  // namespace zor::tools
