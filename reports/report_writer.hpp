#pragma once
// G_RUNPROC: runs an outside command (the report writer, "rpt.bat") on an empty screen with
// every data file closed, then opens the files again with G_OPENFILES and gives the menu back.
#include <string_view>

#include "station/station.hpp"

namespace zor::reports {

inline constexpr const char* REPORT_WRITER_COMMAND = "rpt.bat";
constexpr std::size_t COMMAND_WIDTH = 12;  // the longest command G_RUNPROC takes

// The command runs in the data directory through the command interpreter (COMSPEC, else
// /bin/sh), which gets it as its script: a batch file needs no run bit, and the command line
// is never read by a second shell. What the command says, or that it failed, is the
// interpreter's own message on the screen.
void G_RUNPROC(station::Station& st, std::string_view command);

}  // namespace zor::reports
