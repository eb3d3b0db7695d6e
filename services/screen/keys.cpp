/*
 * Gives key codes readable names and turns typed Unicode characters into key codes.
 */
#include "services/screen/keys.hpp"

#include <string>

#include "services/screen/cp437.hpp"

namespace zor::screen::keys {

const char* name(int key) {
    // F12 has no case of its own: it is the same value as CTRL_ESC, and a duplicate case wouldn't
    // compile.
    switch (key) {
    case NONE: return "NONE";
    case ESC: return "ESC";
    case ENTER: return "ENTER";
    case BACKSPACE: return "BACKSPACE";
    case TAB: return "TAB";
    case SHIFT_TAB: return "SHIFT-TAB";
    case HOME: return "HOME";
    case UP: return "UP";
    case PGUP: return "PGUP";
    case LEFT: return "LEFT";
    case RIGHT: return "RIGHT";
    case END: return "END";
    case DOWN: return "DOWN";
    case PGDN: return "PGDN";
    case INS: return "INS";
    case DEL: return "DEL";
    case CTRL_ESC: return "CTRL-ESC";
    case CTRL_HOME: return "CTRL-HOME";
    case CTRL_END: return "CTRL-END";
    case CTRL_PGUP: return "CTRL-PGUP";
    case CTRL_LEFT: return "CTRL-LEFT";
    case CTRL_RIGHT: return "CTRL-RIGHT";
    case CTRL_PGDN: return "CTRL-PGDN";
    case F1: return "F1";
    case F2: return "F2";
    case F3: return "F3";
    case F4: return "F4";
    case F5: return "F5";
    case F6: return "F6";
    case F7: return "F7";
    case F8: return "F8";
    case F9: return "F9";
    case F10: return "F10";
    case F11: return "F11";
    case UNSHOWABLE: return "UNSHOWABLE";
    default: break;
    }
    if (isCharacter(key)) {
        // The returned pointer leads into this string, so it holds only until the next character
        // key is named on the same thread. Copy the result before naming a second one. The other
        // names are literals and stay valid.
        static thread_local std::string text;
        text = "'" + std::string(1, static_cast<char>(key)) + "'";
        return text.c_str();
    }
    return "?";
}

int ofTypedCharacter(char32_t ch) {
    if (ch < 32) return NONE;
    const std::uint8_t code = cp437::typedCode(ch);
    // A code of 0 means CP437 has no such character. Returned as it is, it would equal NONE and
    // look like no key at all.
    return code == 0 ? UNSHOWABLE : code;
}

}  // namespace zor::screen::keys
