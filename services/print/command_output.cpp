#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>

#include "services/print/fd_output.hpp"
#include "services/process/secret_environment.hpp"

namespace zor::print {

namespace {

using Clock = Patience::Clock;

// The command's messages ("request id is ...") must not land on the screen; they are kept
// in an unnamed temporary file and quoted when the command fails.
int anonymousFile() {
    const char* dir = std::getenv("TMPDIR");
    int fd = ::open(dir && *dir ? dir : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

std::string readBack(int fd, std::size_t limit) {
    std::string text;
    if (::lseek(fd, 0, SEEK_SET) != 0) return text;
    char chunk[512];
    while (text.size() < limit) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text.substr(0, limit);
}

std::string seconds(Clock::duration d) {
    auto s = std::chrono::ceil<std::chrono::seconds>(d).count();
    return std::to_string(s < 0 ? 0 : s) + " S";
}

class CommandOutput : public FdOutput {
public:
    CommandOutput(int pipeFd, const std::string& command, pid_t pid, int messagesFd, const Patience& patience)
        : FdOutput(pipeFd, command, patience), command_(command), pid_(pid), messagesFd_(messagesFd) {}
    ~CommandOutput() override {
        close();
        if (messagesFd_ >= 0) ::close(messagesFd_);
    }
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

protected:
    void afterClose(std::string& error) override {
        int status = 0;
        if (!ended(status)) {
            error = "PRINT COMMAND STOPPED: " + command_;
            return;
        }
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok) return;
        // What the command said explains its failure better than a broken pipe does.
        error = "PRINT COMMAND FAILED: " + command_;
        std::string said = readBack(messagesFd_, 200);
        if (!said.empty()) error += ": " + said;
        else if (WIFEXITED(status)) error += ": exit status " + std::to_string(WEXITSTATUS(status));
        else if (WIFSIGNALED(status)) error += ": signal " + std::to_string(WTERMSIG(status));
    }

private:
    bool reaped(int& status) {
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        return r == pid_ || (r < 0 && errno == ECHILD);
    }

    // Its input is closed: it ends by itself, or after a stop within the grace time; else
    // it is terminated. False when it had to be terminated.
    bool ended(int& status) {
        Wait why = given();
        const auto since = Clock::now();
        while (why == Wait::On) {
            if (reaped(status)) return true;
            sleepFor(patience().tick);
            why = patience().goOn("WAITING FOR " + command_ + " TO END - F12 GIVES UP", since);
        }
        if (why == Wait::Stop) {
            const auto deadline = Clock::now() + patience().graceFor;
            while (Clock::now() < deadline) {
                if (reaped(status)) return true;
                sleepFor(patience().tick);
                std::string line =
                    command_ + " IS STOPPED IN " + seconds(deadline - Clock::now()) + " - F12 STOPS IT NOW";
                if (patience().goOn(line) != Wait::On) break;
            }
        }
        terminate(status);
        return false;
    }

    // The command and whatever it started: asked first, then made to.
    void terminate(int& status) {
        ::kill(-pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < deadline) {
            if (reaped(status)) {
                ::kill(-pid_, SIGKILL);  // what it left behind in its group
                return;
            }
            sleepFor(std::chrono::milliseconds(20));
        }
        ::kill(-pid_, SIGKILL);
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }

    std::string command_;
    pid_t pid_;
    int messagesFd_;
};

}  // namespace

std::unique_ptr<Output> startCommand(const std::vector<std::string>& argv, const Patience& patience,
                                     std::string& error) {
    if (argv.empty() || argv.front().empty()) {
        error = "print command is empty";
        return nullptr;
    }
    // A print command that goes away early must fail the write, not end the program.
    static std::once_flag ignorePipeSignal;
    std::call_once(ignorePipeSignal, [] { std::signal(SIGPIPE, SIG_IGN); });

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = argv.front() + ": " + systemErrorText(errno);
        return nullptr;
    }
    int messages = anonymousFile();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (messages >= 0) posix_spawn_file_actions_adddup2(&actions, messages, STDERR_FILENO);

    // A group of its own, so that it and what it starts can be ended together; the signals
    // this program ignores are the command's own again.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const process::ChildEnvironment childEnv;
    int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), childEnv.get());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        if (messages >= 0) ::close(messages);
        error = argv.front() + ": " + systemErrorText(rc);
        return nullptr;
    }
    std::string what;
    for (const auto& a : argv) what += (what.empty() ? "" : " ") + a;
    return std::make_unique<CommandOutput>(fds[1], what, pid, messages, patience);
}

}  // namespace zor::print
