#include "bench/pty_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_data.hpp"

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

// The report is printed once the file has been written and closed with more in it than the
// carriage return the report frame sends on its own first.
bool printed(const std::filesystem::path& report) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(report, ec);
    return !ec && size > 64;
}

}  // namespace

PtyRun runOnPty(const PtyScript& script) {
    PtyRun run;
    const auto counted = std::filesystem::temp_directory_path() / ("zor_bench_kdf." + std::to_string(getpid()));
    std::filesystem::remove(counted);
    std::error_code ec;
    if (!script.report.empty()) std::filesystem::remove(script.report, ec);

    int watch = -1;
    if (!script.report.empty()) {
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || inotify_add_watch(watch, script.report.parent_path().c_str(), IN_CLOSE_WRITE) < 0) {
            run.why = "cannot watch " + script.report.parent_path().string();
            return run;
        }
    }
    const std::string preload = besideThisProgram("libzor_kdf_count.so").string();

    std::vector<std::string> env = childEnvironment();
    env.push_back("TERM=xterm");
    env.push_back("LD_PRELOAD=" + preload);
    env.push_back("ZOR_BENCH_KDF_COUNT=" + counted.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const auto t0 = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        run.why = "forkpty failed";
        return run;
    }
    if (pid == 0) {
        if (chdir(script.dataDir.c_str()) != 0) _exit(126);
        execle(script.program.c_str(), script.program.c_str(), static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }

    // Everything the program writes is read at once, as a terminal does: a full pseudo-terminal
    // would hold the program up.
    std::string seen;
    bool ready = false, left = false;
    char buf[65536];
    const auto deadline = t0 + std::chrono::minutes(10);
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {watch, POLLIN, 0}};
        const int n = poll(fds, watch >= 0 ? 2 : 1, 100);
        if (n < 0 && errno != EINTR) break;
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            run.why = "the program did not end within 10 minutes";
            break;
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t got = read(master, buf, sizeof buf);
            if (got <= 0) break;  // the program has ended: the terminal is hung up
            if (!ready) {
                seen.append(buf, static_cast<std::size_t>(got));
                if (seen.find(script.marker) != std::string::npos) {
                    ready = true;
                    run.toMarker = secondsSince(t0);
                    seen.clear();
                    typeKeys(master, script.keys);
                    if (script.report.empty()) {
                        typeKeys(master, script.leave);
                        left = true;
                    }
                } else if (seen.size() > (1u << 20)) {
                    seen.erase(0, seen.size() - 4096);
                }
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            break;
        }
        if (watch >= 0 && (fds[1].revents & POLLIN)) {
            alignas(inotify_event) char events[4096];
            bool closed = false;
            for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
                for (char* p = events; p < events + got;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(p);
                    if (e->len > 0 && script.report.filename() == e->name) closed = true;
                    p += sizeof(inotify_event) + e->len;
                }
            }
            if (closed && ready && !left && printed(script.report)) {
                typeKeys(master, script.leave);
                left = true;
            }
        }
    }
    int status = 0;
    rusage usage{};
    const pid_t waited = wait4(pid, &status, 0, &usage);
    run.wall = secondsSince(t0);
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    close(master);
    if (watch >= 0) close(watch);
    if (std::ifstream in(counted); in >> run.derivations) {
    } else {
        run.derivations = 0;
    }
    std::filesystem::remove(counted, ec);
    if (!run.why.empty()) return run;
    if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.why = script.program.filename().string() + " ended with status " + std::to_string(status);
    else if (!ready) run.why = "\"" + script.marker + "\" never showed";
    else if (!left) run.why = script.report.string() + " was never printed";
    else run.ok = true;
    return run;
}

}  // namespace zor::bench
