#pragma once
// A program of the system run as a user runs it: on a pseudo-terminal of 80x25, keys typed
// as a terminal sends them, each once the screen that asks for it shows, timed as a whole
// process from exec to exit (wall and CPU), with the key derivations it made counted by a
// preloaded counter.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

// One screen of a run: once the screen shows `shows` (and no longer `gone`), `keys` are typed,
// as a user types only at the screen that asks for them. A screen that has not come within
// `within` fails the run, with what was on the screen instead.
struct PtyStep {
    std::string shows;
    std::string gone = {};
    std::string keys = {};
    std::chrono::seconds within = std::chrono::seconds(30);
};

struct PtyScript {
    std::filesystem::path program;
    std::filesystem::path dataDir;  // the current directory of the program
    std::vector<PtyStep> steps;     // the first is the program ready; after the last it ends
    std::filesystem::path report;   // a file the steps print to, checked at the end; empty: none
};

struct PtyRun {
    bool ok = false;
    std::string why;         // when not ok, with the screen of that moment
    double toFirstStep = 0;  // seconds from exec until the first step's screen showed
    double wall = 0;         // seconds from exec to exit
    double cpu = 0;          // user and system seconds of the process
    int derivations = -1;    // key derivations made, -1 when not counted
};

PtyRun runOnPty(const PtyScript& script);

}  // namespace zor::bench
