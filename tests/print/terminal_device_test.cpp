#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "services/print/printer.hpp"

namespace zor::print {
namespace {

// A pseudo-terminal stands in for a serial port: the report is written to its slave side
// and read back on the master side.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
        slavePath_ = ::ptsname(master_);
        // Keep the slave open so its settings survive between the report's opens.
        slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        ::close(slave_);
        ::close(master_);
    }
    const std::string& path() const { return slavePath_; }
    tcflag_t outputFlags() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t.c_oflag;
    }
    std::string drain() const {
        std::string text;
        pollfd p{master_, POLLIN, 0};
        char buf[256];
        while (::poll(&p, 1, 100) > 0) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

TEST(TerminalDevice, IsRawWhileTheReportIsOpenAndRestoredAfter) {
    PseudoTerminal port;
    ASSERT_TRUE(port.outputFlags() & OPOST) << "a fresh terminal processes its output";
    Printer printer({{"COM1", Destination::device(port.path())}});

    auto out = printer.open("COM1");
    EXPECT_FALSE(port.outputFlags() & OPOST);
    out->write("\r\nLINE 1\n\n");
    out->close();
    EXPECT_TRUE(port.outputFlags() & OPOST);
    EXPECT_EQ(port.drain(), "\r\nLINE 1\n\n") << "line feeds pass untranslated";
    EXPECT_EQ(printer.endRun(), "");
}

}  // namespace
}  // namespace zor::print
