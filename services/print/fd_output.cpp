#include "services/print/fd_output.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zor::print {

namespace {
constexpr std::size_t FLUSH_AT = 64 * 1024;
}

std::string systemErrorText(int err) { return std::strerror(err); }

void sleepFor(std::chrono::milliseconds time) { ::poll(nullptr, 0, static_cast<int>(time.count())); }

FdOutput::FdOutput(int fd, std::string what, const Patience& patience, bool nonBlocking)
    : fd_(fd), what_(std::move(what)), patience_(patience) {
    if (nonBlocking) return;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

FdOutput::~FdOutput() {
    if (fd_ >= 0) close();
}

void FdOutput::write(std::string_view bytes) {
    if (given_ != Wait::On) return;  // the rest of the report has been given up
    // The buffer is made once at its full size and never grows past it, but for a piece
    // larger than all of it: a report comes in pieces of a few kB.
    if (!buffer_.empty() && buffer_.size() + bytes.size() > FLUSH_AT) flush();
    if (given_ != Wait::On) return;
    if (buffer_.capacity() < FLUSH_AT) buffer_.reserve(FLUSH_AT);
    buffer_.append(bytes);
    if (buffer_.size() >= FLUSH_AT) flush();
}

void FdOutput::giveUp(Wait why) {
    if (why == Wait::On) return;
    if (given_ != Wait::End) given_ = why;
    buffer_.clear();
}

void FdOutput::pause(short events, std::string_view text, Patience::Clock::time_point since) {
    const auto now = Patience::Clock::now();
    if (events != 0) {
        pollfd p{fd_, events, 0};
        // Ready before the tick is over: no question yet, unless the last one is a tick old.
        if (::poll(&p, 1, static_cast<int>(patience_.tick.count())) > 0 && now - asked_ < patience_.tick) return;
    } else {
        sleepFor(patience_.tick);
    }
    asked_ = Patience::Clock::now();
    giveUp(patience_.goOn(text, since));
}

void FdOutput::flush() {
    std::string_view rest = buffer_;
    const auto since = Patience::Clock::now();
    const std::string waiting = "WAITING FOR THE PRINTER " + what_ + " - F12 STOPS THE REPORT";
    while (!rest.empty() && error_.empty() && given_ == Wait::On) {
        ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n >= 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            pause(POLLOUT, waiting, since);
        } else {
            error_ = what_ + ": " + systemErrorText(errno);
        }
    }
    buffer_.clear();  // after a failure the rest of the report has nowhere to go
}

void FdOutput::closeFd() {
    if (fd_ < 0) return;
    if (::close(fd_) != 0 && error_.empty() && errno != EINTR) error_ = what_ + ": " + systemErrorText(errno);
    fd_ = -1;
}

std::string FdOutput::deliver() {
    if (fd_ >= 0) flush();
    return error_;
}

std::string FdOutput::close() {
    if (fd_ < 0) return error_;
    flush();
    beforeClose();
    closeFd();
    afterClose(error_);
    return error_;
}

}  // namespace zor::print
