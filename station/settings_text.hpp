#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zor::station {

// The settings file as plain ASCII for the parser, meaning the same: every character beyond
// ASCII inside a text becomes its escape (a '...' text becomes a "..." text to hold it), in a
// comment it becomes '?', and outside both the file is refused, as no valid file has one there.
// The parser we use, asked whether some such characters are white space, reaches code it marks
// as unreachable; given ASCII alone it never asks. Lines stay where they were.
struct AsciiSettingsText {
    std::string text;
    std::size_t refusedLine = 0;  // 0: not refused
    std::string reason;
};

AsciiSettingsText asciiSettingsText(std::string_view text);

}  // namespace zor::station
