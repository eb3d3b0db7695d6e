#pragma once
// The main procedures of the two programs: prepare the screen, name the help file, set the
// lock time-out, open the files, and hand over to the program's main menu.
#include "shell/open_files.hpp"
#include "shell/station.hpp"

namespace zor::shell {

using MenuProc = void (*)(Station& st);

constexpr int LOCK_TIMEOUT_SECONDS = 60;
inline constexpr const char* HELP_FILE = "zor.hlp";

// The same steps in both programs, each with its own files and menu.
void mainProcedure(Station& st, std::span<const SharedFile> files, MenuProc menu);

inline void ZORFILES(Station& st, MenuProc basemenu) { mainProcedure(st, ZORFILES_FILES, basemenu); }
inline void ZORRPT(Station& st, MenuProc reportmenu) { mainProcedure(st, ZORRPT_FILES, reportmenu); }

}  // namespace zor::shell
