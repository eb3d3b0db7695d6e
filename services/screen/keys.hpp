#pragma once
// Key codes as the procedures test them. Character keys are their CP437 codes (32..254);
// the other keys have fixed codes from 256 up. F12 arrives as CTRL_ESC on every terminal,
// since most terminals never report Ctrl-Esc itself.
namespace zor::screen::keys {

constexpr int NONE = 0;  // no key: what a select-all replay reports

constexpr int ESC = 256;
constexpr int ENTER = 257;
constexpr int BACKSPACE = 258;
constexpr int TAB = 259;
constexpr int SHIFT_TAB = 260;
constexpr int HOME = 261;
constexpr int UP = 262;
constexpr int PGUP = 263;
constexpr int LEFT = 264;
constexpr int RIGHT = 266;
constexpr int END = 268;
constexpr int DOWN = 269;
constexpr int PGDN = 270;
constexpr int INS = 271;
constexpr int DEL = 272;
constexpr int CTRL_ESC = 279;
constexpr int CTRL_HOME = 281;
constexpr int CTRL_END = 282;
constexpr int CTRL_PGUP = 284;
constexpr int CTRL_LEFT = 285;
constexpr int CTRL_RIGHT = 286;
constexpr int CTRL_PGDN = 288;

constexpr int F1 = 2049;
constexpr int F2 = 2050;
constexpr int F3 = 2051;
constexpr int F4 = 2052;
constexpr int F5 = 2053;
constexpr int F6 = 2054;
constexpr int F7 = 2055;
constexpr int F8 = 2056;
constexpr int F9 = 2057;
constexpr int F10 = 2058;
constexpr int F11 = 2059;
constexpr int F12 = CTRL_ESC;

// A character typed on the terminal that code page 437 has no form for (the euro sign, a
// Chinese character): no field can hold it, so every entry refuses it with a beep.
constexpr int UNSHOWABLE = 2100;

constexpr bool isCharacter(int key) { return key >= 32 && key <= 254; }
// A key that types something: a character, or one that cannot be shown.
constexpr bool types(int key) { return isCharacter(key) || key == UNSHOWABLE; }

// The key of a printable character typed on the terminal: its code page 437 code, else
// UNSHOWABLE. Control characters (below 32) give NONE.
int ofTypedCharacter(char32_t ch);

// "ENTER", "F10", "'A'": for dumps and test messages.
const char* name(int key);

}  // namespace zor::screen::keys
