#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>

#include "services/print/fd_output.hpp"

namespace zor::print {

namespace {

// A terminal device (a serial port) passes the report through untouched while it is open:
// no line-feed translation or other output processing; its own settings come back on close.
class TerminalOutput : public FdOutput {
public:
    TerminalOutput(int fd, std::string what, const termios& saved, const Patience& patience)
        : FdOutput(fd, std::move(what), patience), saved_(saved) {}
    ~TerminalOutput() override { close(); }
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

protected:
    void beforeClose() override {
        // What the port still holds goes out while the printer takes it; a port held up
        // (a printer switched off under flow control) is waited for no longer than that.
        const auto since = Patience::Clock::now();
        int queued = 0;
        while (given() == Wait::On && ::ioctl(fd(), TIOCOUTQ, &queued) == 0 && queued > 0)
            pause(0, "WAITING FOR THE PRINTER " + what() + " - F12 STOPS THE REPORT", since);
        if (given() != Wait::On) ::tcflush(fd(), TCOFLUSH);
        ::tcsetattr(fd(), TCSANOW, &saved_);
    }

private:
    termios saved_;
};

// Not there yet rather than not there: a FIFO that no one reads, a device that is busy.
bool mayOpenLater(int err) { return err == ENXIO || err == EAGAIN || err == EBUSY || err == EINTR; }

}  // namespace

std::unique_ptr<Output> openDevice(const std::filesystem::path& path, const std::string& name, bool append,
                                   const Patience& patience, std::string& error) {
    // A reader of a FIFO device that goes away must fail the write, not end the program.
    static std::once_flag ignorePipeSignal;
    std::call_once(ignorePipeSignal, [] { std::signal(SIGPIPE, SIG_IGN); });

    // No O_CREAT: a device that is not there is a device that cannot be opened. O_NONBLOCK:
    // the open itself never waits (for a reader, a carrier); it is tried again instead.
    const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (append ? O_APPEND : 0);
    const auto since = Patience::Clock::now();
    int fd = -1;
    for (;;) {
        fd = ::open(path.c_str(), flags);
        if (fd >= 0) break;
        const int err = errno;
        const bool later = mayOpenLater(err) && Patience::Clock::now() - since < patience.openFor;
        if (!later || patience.goOn("OPENING THE PRINTER " + name, since) != Wait::On) {
            error = name + ": " + systemErrorText(err);
            return nullptr;
        }
        sleepFor(patience.tick);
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
        return std::make_unique<TerminalOutput>(fd, name, saved, patience);
    }
    return std::make_unique<FdOutput>(fd, name, patience);
}

}  // namespace zor::print
