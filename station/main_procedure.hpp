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
// What the main procedure does first, before the station has its screen: the lock time-out
// set and the first file looked over, which starts the derivation of the owner password's key.
void beforeTheScreen(Station& st, std::span<const SharedFile> files);

}  // namespace zor::station
