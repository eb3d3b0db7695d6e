#pragma once
// A program of the system run as a user runs it: on a pseudo-terminal of 80x25, keys typed
// as a terminal sends them, timed as a whole process from exec to exit (wall and CPU), with
// the key derivations it made counted by a preloaded counter.
#include <filesystem>
#include <string>

namespace zor::bench {

// Key texts of an xterm in keypad mode, as the terminal back end reads them.
namespace tty {
inline constexpr const char* ENTER = "\r";
inline constexpr const char* ESC = "\033";
inline constexpr const char* UP = "\033OA";
inline constexpr const char* DOWN = "\033OB";
inline constexpr const char* RIGHT = "\033OC";
inline constexpr const char* LEFT = "\033OD";
inline constexpr const char* HOME = "\033OH";
inline constexpr const char* END = "\033OF";
inline constexpr const char* F12 = "\033[24~";
}  // namespace tty

struct PtyScript {
    std::filesystem::path program;
    std::filesystem::path dataDir;  // the current directory of the program
    std::string marker;             // a text of the first menu: the program is ready
    std::string keys;               // typed as soon as the marker shows
    std::filesystem::path report;   // a file the keys print to; empty: none
    std::string leave;              // typed once the report is printed (or after `keys`)
};

struct PtyRun {
    bool ok = false;
    std::string why;       // when not ok
    double toMarker = 0;   // seconds from exec until the marker showed
    double wall = 0;       // seconds from exec to exit
    double cpu = 0;        // user and system seconds of the process
    int derivations = -1;  // key derivations made, -1 when not counted
};

PtyRun runOnPty(const PtyScript& script);

}  // namespace zor::bench
