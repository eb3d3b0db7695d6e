#pragma once
// ZORRPT as the station start-up runs it: its name, what it does, the files it opens and its
// main menu.
#include <span>

#include "station/program_start.hpp"

namespace zor::reports {

// The nine files of ZORRPT, in the order they are opened, to "orders".
extern const std::span<const station::SharedFile> ZORRPT_FILES;

extern const station::ProgramInfo ZORRPT;

}  // namespace zor::reports
