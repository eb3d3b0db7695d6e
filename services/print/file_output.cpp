#include <fcntl.h>

#include <cerrno>

#include "services/print/fd_output.hpp"

namespace zor::print {

std::unique_ptr<Output> openFile(const std::filesystem::path& path, const std::string& name, bool append,
                                 std::string& error) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) {
        error = name + ": " + systemErrorText(errno);
        return nullptr;
    }
    static const Patience never{};  // a file on a local disk takes what it is given
    return std::make_unique<FdOutput>(fd, name, never);
}

}  // namespace zor::print
