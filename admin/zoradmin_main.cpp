// zoradmin: the installation tool of the ZOR data files.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "admin/admin_cli.hpp"
#include "services/process/core_dumps.hpp"

int main(int argc, char** argv) {
    zor::process::refuseCoreDumps();
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return zor::admin::runAdmin(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // An unexpected failure of the system (disk, memory): say what it was and stop.
        std::cerr << "zoradmin: " << e.what() << "\n";
        return 1;
    }
}
