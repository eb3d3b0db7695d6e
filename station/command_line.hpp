#pragma once
// The command line of both programs: nothing, --help or --version.
#include <string>
#include <string_view>

namespace zor::station {

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    std::string error;  // for Usage: what was wrong
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// "Usage: ZORFILES [--help | --version]" and what the program does.
std::string usageText(std::string_view program, std::string_view purpose);

}  // namespace zor::station
