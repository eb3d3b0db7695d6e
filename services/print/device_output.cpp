#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "services/print/fd_output.hpp"

namespace zor::print {

namespace {

// A terminal device (a serial port) passes the report through untouched while it is open:
// no line-feed translation or other output processing; its own settings come back on close.
class TerminalOutput : public FdOutput {
public:
    TerminalOutput(int fd, std::string what, const termios& saved) : FdOutput(fd, std::move(what)), saved_(saved) {}
    ~TerminalOutput() override { close(); }
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

protected:
    void beforeClose() override {
        ::tcdrain(fd());
        ::tcsetattr(fd(), TCSANOW, &saved_);
    }

private:
    termios saved_;
};

}  // namespace

std::unique_ptr<Output> openDevice(const std::filesystem::path& path, const std::string& name, bool append,
                                   std::string& error) {
    // No O_CREAT: a device that is not there is a device that cannot be opened.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : 0));
    if (fd < 0) {
        error = name + ": " + systemErrorText(errno);
        return nullptr;
    }
    termios saved{};
    if (::isatty(fd) && ::tcgetattr(fd, &saved) == 0) {
        termios raw = saved;
        ::cfmakeraw(&raw);
        if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
            error = name + ": " + systemErrorText(errno);
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<TerminalOutput>(fd, name, saved);
    }
    return std::make_unique<FdOutput>(fd, name);
}

}  // namespace zor::print
