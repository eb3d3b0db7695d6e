#include "services/screen/cp437.hpp"

#include "services/values/cp437.hpp"

namespace zor::screen::cp437 {

// On the display a null cell shows as a blank.
char32_t shownAs(std::uint8_t code) { return code == 0 ? U' ' : zor::cp437::toUnicode(code); }

std::uint8_t typedCode(char32_t ch) {
    if (ch < 32) return 0;  // control characters are keys, not text
    return zor::cp437::fromUnicode(ch).value_or(0);
}

std::string shownUtf8(std::string_view text) {
    std::string out;
    for (char b : text) zor::cp437::appendUtf8(out, shownAs(static_cast<std::uint8_t>(b)));
    return out;
}

std::string cellsOf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        auto ch = zor::cp437::nextUtf8(text, i);
        if (!ch) {
            ++i;  // a malformed byte stands for one unknown character
            out += '?';
            continue;
        }
        std::uint8_t code = typedCode(*ch);
        out += static_cast<char>(code == 0 ? '?' : code);
    }
    return out;
}

}  // namespace zor::screen::cp437
