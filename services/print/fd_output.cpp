#include "services/print/fd_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zor::print {

namespace {
constexpr std::size_t kFlushAt = 64 * 1024;
}

std::string systemErrorText(int err) { return std::strerror(err); }

FdOutput::~FdOutput() {
    if (fd_ >= 0) close();
}

void FdOutput::write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) flush();
}

void FdOutput::flush() {
    std::string_view rest = buffer_;
    while (!rest.empty() && error_.empty()) {
        ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = what_ + ": " + systemErrorText(errno);
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer_.clear();  // after a failure the rest of the report has nowhere to go
}

void FdOutput::closeFd() {
    if (fd_ < 0) return;
    if (::close(fd_) != 0 && error_.empty() && errno != EINTR) error_ = what_ + ": " + systemErrorText(errno);
    fd_ = -1;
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
