#include "bench/pty_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench/bench_data.hpp"
#include "bench/pty_screen.hpp"

namespace zor::bench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

std::filesystem::path besideThisProgram(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

void typeKeys(int fd, const std::string& keys) {
    for (std::size_t done = 0; done < keys.size();) {
        const ssize_t n = write(fd, keys.data() + done, keys.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The report is printed when it holds more than the carriage return the report frame sends
// on its own first.
bool printed(const std::filesystem::path& report) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(report, ec);
    return !ec && size > 64;
}

bool reached(const PtyScreen& screen, const PtyStep& step) {
    return screen.shows(step.shows) && (step.gone.empty() || !screen.shows(step.gone));
}

std::string describe(const PtyStep& step) {
    return "\"" + step.shows + "\"" + (step.gone.empty() ? "" : " without \"" + step.gone + "\"");
}

// The screen under a failure, indented so that it reads as it showed.
std::string withScreen(const std::string& why, const PtyScreen& screen) {
    std::string text = why + "; the screen:\n";
    std::size_t at = 0;
    const std::string shown = screen.text();
    while (at <= shown.size()) {
        const std::size_t end = std::min(shown.find('\n', at), shown.size());
        text += "    |" + shown.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return text;
}

// Steps the run through what the program writes. A piece of output is looked at up to each
// escape sequence, so that a screen shown only for a moment (a report's progress line) is seen
// even when the whole of it comes in one read.
class Steps {
public:
    Steps(const PtyScript& script, int master, Clock::time_point t0)
        : steps_(script.steps), master_(master), since_(t0), t0_(t0) {}

    void take(std::string_view output, PtyScreen& screen, PtyRun& run) {
        while (!output.empty()) {
            std::size_t piece = output.size();
            if (!done()) {
                piece = output.find('\033', 1);
                if (piece == std::string_view::npos) piece = output.size();
            }
            screen.feed(output.substr(0, piece));
            output.remove_prefix(piece);
            if (!done() && reached(screen, steps_[next_])) {
                if (next_ == 0) run.toFirstStep = secondsSince(t0_);
                typeKeys(master_, steps_[next_].keys);
                ++next_;
                since_ = Clock::now();
            }
        }
        typeKeys(master_, screen.takeAnswers());
    }

    bool done() const { return next_ == steps_.size(); }
    // Why the run is late, if it is: a screen that has not come in its time.
    std::string late(std::chrono::seconds toEnd) const {
        const auto waited = Clock::now() - since_;
        if (!done() && waited > steps_[next_].within)
            return describe(steps_[next_]) + " did not show within " + std::to_string(steps_[next_].within.count()) +
                   " s";
        if (done() && waited > toEnd) return "the program did not end within " + std::to_string(toEnd.count()) + " s";
        return {};
    }
    std::string awaited() const { return done() ? std::string() : describe(steps_[next_]); }

private:
    const std::vector<PtyStep>& steps_;
    int master_;
    std::size_t next_ = 0;
    Clock::time_point since_;
    Clock::time_point t0_;
};

}  // namespace

PtyRun runOnPty(const PtyScript& script) {
    constexpr int ROWS = 25, COLS = 80;
    constexpr auto TO_END = std::chrono::seconds(30);  // after the last step's keys
    PtyRun run;
    const auto counted = std::filesystem::temp_directory_path() / ("zor_bench_kdf." + std::to_string(getpid()));
    std::filesystem::remove(counted);
    std::error_code ec;
    if (!script.report.empty()) std::filesystem::remove(script.report, ec);
    const std::string preload = besideThisProgram("libzor_kdf_count.so").string();

    std::vector<std::string> env = childEnvironment();
    env.push_back("TERM=xterm");
    env.push_back("LD_PRELOAD=" + preload);
    env.push_back("ZOR_BENCH_KDF_COUNT=" + counted.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    PtyScreen screen(ROWS, COLS);
    winsize size{};
    size.ws_row = ROWS;
    size.ws_col = COLS;
    // The terminal is made before the clock starts, and the program is spawned rather than
    // forked: fork copies this process's memory map first, which takes longer the more this
    // benchmark holds (about a millisecond here), and the clock is for the program from exec.
    int master = -1, slave = -1;
    char terminalName[256];
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0 ||
        ptsname_r(master, terminalName, sizeof terminalName) != 0) {
        run.why = std::string("no pseudo-terminal: ") + std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, script.dataDir.c_str());
    // Opened by the leader of a new session, the terminal becomes its controlling terminal.
    posix_spawn_file_actions_addopen(&actions, 0, terminalName, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    posix_spawn_file_actions_addclose(&actions, slave);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string programPath = script.program.string();
    char* argv[] = {programPath.data(), nullptr};
    pid_t pid = -1;
    const auto t0 = Clock::now();
    const int spawned = posix_spawn(&pid, programPath.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(slave);
    if (spawned != 0) {
        close(master);
        run.why = "cannot start " + programPath + " in " + script.dataDir.string() + ": " + std::strerror(spawned);
        return run;
    }

    // Everything the program writes is read at once, as a terminal does: a full pseudo-terminal
    // would hold the program up.
    Steps steps(script, master, t0);
    char buf[65536];
    for (;;) {
        pollfd fds[1] = {{master, POLLIN, 0}};
        const int n = poll(fds, 1, 100);
        if (n < 0 && errno != EINTR) break;
        if (const std::string late = steps.late(TO_END); !late.empty()) {
            kill(pid, SIGKILL);
            run.why = withScreen(late, screen);
            break;
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t got = read(master, buf, sizeof buf);
            if (got <= 0) break;  // the program has ended: the terminal is hung up
            steps.take({buf, static_cast<std::size_t>(got)}, screen, run);
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            break;
        }
    }
    int status = 0;
    rusage usage{};
    const pid_t waited = wait4(pid, &status, 0, &usage);
    run.wall = secondsSince(t0);
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    close(master);
    if (std::ifstream in(counted); in >> run.derivations) {
    } else {
        run.derivations = 0;
    }
    std::filesystem::remove(counted, ec);
    if (!run.why.empty()) return run;
    const std::string name = script.program.filename().string();
    if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.why = withScreen(name + " ended with status " + std::to_string(status), screen);
    else if (!steps.done()) run.why = withScreen(name + " ended before " + steps.awaited() + " showed", screen);
    else if (!script.report.empty() && !printed(script.report)) run.why = script.report.string() + " was never printed";
    else run.ok = true;
    return run;
}

}  // namespace zor::bench
