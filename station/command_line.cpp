/*
 * Reduces a program's arguments to one action for the caller and builds the usage text; it prints
 * nothing itself.
 */
#include "station/command_line.hpp"

namespace zor::station {

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    // With no argument the default action, Run, stands; leaving here also keeps argv[1] from being
    // read when it is absent.
    if (argc <= 1) return cl;
    const std::string_view arg = argv[1];
    // An option counts only when it stands alone: "--help --version" makes argc 3, so it ends as
    // Usage with "too many arguments".
    if (argc == 2 && (arg == "--help" || arg == "-h")) cl.action = CommandLine::Action::Help;
    else if (argc == 2 && arg == "--version") cl.action = CommandLine::Action::Version;
    else {
        cl.action = CommandLine::Action::Usage;
        cl.error = argc == 2 ? "unknown argument '" + std::string(arg) + "'" : "too many arguments";
    }
    return cl;
}

std::string usageText(std::string_view program, std::string_view purpose) {
    std::string p(program);
    return "Usage: " + p + " [--help | --version]\n\n" + std::string(purpose) +
           "\n\n"
           "Start it in the data directory, the directory that holds ACCOUNTS.DAT and the other\n"
           "data files (zoradmin init DIR makes one). The settings are read from zor.toml there.\n"
           "The owner password of the data files comes from the environment variable\n"
           "ZOR_OWNER_PASSWORD, else from the file named by owner_password_file in zor.toml,\n"
           "else it is asked for when the program starts.\n\n"
           "Keys: F1 help, Enter next field, Esc back a field, F10 accept, Ctrl-Esc or F12 leave.\n";
}

}  // namespace zor::station
