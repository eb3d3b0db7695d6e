#pragma once
// The main procedure of every program: prepare the screen, name the help file, set the
// lock time-out, open the files, and hand over to the program's main menu.
#include "station/open_files.hpp"
#include "station/station.hpp"

namespace zor::station {

using MenuProc = void (*)(Station& st);

constexpr int LOCK_TIMEOUT_SECONDS = 60;
inline constexpr const char* HELP_FILE = "zor.hlp";

// The same steps in both programs, each with its own files and menu.
void mainProcedure(Station& st, std::span<const SharedFile> files, MenuProc menu);

}  // namespace zor::station
