#pragma once
// ZORFILES as the station start-up runs it: its name, what it does, the files it opens and
// its main menu.
#include <span>

#include "station/program_start.hpp"

namespace zor::basefiles {

// The ten files of ZORFILES, in the order they are opened, to "payto".
extern const std::span<const station::SharedFile> ZORFILES_FILES;

extern const station::ProgramInfo ZORFILES;

}  // namespace zor::basefiles
