#pragma once
// Everything main() of a full-screen program does: the command line, the settings, the owner
// password, the terminal, the station, the main procedure, and the stop window for anything
// unexpected. Each program declares its ProgramInfo beside its main(), which is one call:
//   int main(int argc, char** argv) { return zor::station::runProgram(argc, argv, ZORRPT); }
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "services/files/storage.hpp"
#include "services/screen/backend.hpp"
#include "station/main_procedure.hpp"

namespace zor::station {

struct ProgramInfo {
    std::string_view name;     // "ZORFILES"
    std::string_view purpose;  // one sentence for --help
    std::span<const SharedFile> files;
    MenuProc menu;
    bool writesNothing = false;  // opens files it may not write read only (the report program)
};

// Exit status: 0 normal end, 1 ended from the stop window or unable to start, 2 usage.
int runProgram(int argc, char** argv, const ProgramInfo& program);

// The main procedure on a station that has its screen, with the stop window for anything
// unexpected: the exit status.
int runMainProcedure(Station& st, const ProgramInfo& program);

}  // namespace zor::station
