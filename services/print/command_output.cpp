#include <fcntl.h>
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

class CommandOutput : public FdOutput {
public:
    CommandOutput(int pipeFd, const std::string& command, pid_t pid, int messagesFd)
        : FdOutput(pipeFd, command), command_(command), pid_(pid), messagesFd_(messagesFd) {}
    ~CommandOutput() override {
        close();
        if (messagesFd_ >= 0) ::close(messagesFd_);
    }
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

protected:
    void afterClose(std::string& error) override {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) return;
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
    std::string command_;
    pid_t pid_;
    int messagesFd_;
};

}  // namespace

std::unique_ptr<Output> startCommand(const std::vector<std::string>& argv, std::string& error) {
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

    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const process::ChildEnvironment childEnv;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), childEnv.get());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        if (messages >= 0) ::close(messages);
        error = argv.front() + ": " + systemErrorText(rc);
        return nullptr;
    }
    std::string what;
    for (const auto& a : argv) what += (what.empty() ? "" : " ") + a;
    return std::make_unique<CommandOutput>(fds[1], what, pid, messages);
}

}  // namespace zor::print
