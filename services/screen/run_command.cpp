// Running an outside command line: the command interpreter named by COMSPEC (else /bin/sh)
// gets the command as its one argument, so the command line is never read by a second shell.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "services/process/secret_environment.hpp"
#include "services/screen/screen_impl.hpp"

namespace zor::screen {
namespace {

// An empty COMSPEC counts as unset, so the spawn is not given an empty path.
std::string interpreter() {
    const char* comspec = std::getenv("COMSPEC");
    return comspec && *comspec ? comspec : "/bin/sh";
}

}  // namespace

bool Screen::run(std::string_view command, const std::filesystem::path& workDir) {
    const std::string interp = interpreter();
    // The view need not end in a null byte, which argv requires, so the command is copied; "LIST
    // " goes out as "LIST".
    std::string cmd(command);
    while (!cmd.empty() && cmd.back() == ' ') cmd.pop_back();
    // Both strings must outlive the spawn, since argv only points into them.
    char* argv[] = {const_cast<char*>(interp.c_str()), const_cast<char*>(cmd.c_str()), nullptr};

    refresh();
    backend_.suspend();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child changes directory; this process keeps its own, so relative paths used
    // elsewhere still hold.
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    const process::ChildEnvironment childEnv;
    // The result is the error number itself, not errno. Anything but 0 means there is no child to
    // wait for.
    const int rc = posix_spawn(&pid, interp.c_str(), &actions, nullptr, argv, childEnv.get());
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        int status = 0;
        // A signal handled during the wait must not end it early: status would still be 0 and pass
        // for success.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        // A command that failed has said why on the screen: that stays until a key.
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            backend_.holdSuspended(cmd + " ENDED WITH STATUS " + std::to_string(WEXITSTATUS(status)) +
                                   " - PRESS A KEY");
        else if (WIFSIGNALED(status))
            backend_.holdSuspended(cmd + " ENDED BY SIGNAL " + std::to_string(WTERMSIG(status)) + " - PRESS A KEY");
    }
    backend_.resume();
    refresh();
    // Only a failure to start gives false; a command that ran and ended with status 3 still
    // returns true.
    if (rc != 0) {
        const WindowDecl decl{
            .row = 10,
            .col = 21,
            .height = 5,
            .width = 40,
            .attr = 0x4F,
            .items = {box(1, 1, 5, 40), text(2, 3, centre("BAD COMMAND GIVEN TO RUN", 36)),
                      text(4, 3, centre("Press any key", 36))},
        };
        Window win(*this, decl);
        refresh();
        backend_.readKey();
        return false;
    }
    return true;
}

std::int64_t Screen::freeMemoryKB() {
    std::ifstream in("/proc/meminfo");
    std::string name;
    std::int64_t kb = 0;
    std::string unit;
    while (in >> name >> kb >> unit) {
        if (name == "MemAvailable:") return kb;
    }
    // Fallback when no MemAvailable line was found: 1000 free pages of 4096 bytes give 4000 KB.
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<std::int64_t>(pages) * size / 1024 : 0;
}

void Screen::showFreeMemory(int row, int col) {
    static const Picture memory = pic::number("###,##0");
    // The mask has room for six digits: 976 KB shows as 999,424, while 977 KB would be 1,000,448
    // and is cut to 999,999.
    const std::int64_t bytes = std::min<std::int64_t>(freeMemoryKB() * 1024, 999999);
    show(row, col, Decimal(static_cast<long long>(bytes)), memory);
}

}  // namespace zor::screen
