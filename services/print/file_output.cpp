#include <fcntl.h>

#include <cerrno>

#include "services/print/fd_output.hpp"

namespace zor::print {

std::unique_ptr<Output> openFile(const std::filesystem::path& path, bool append, std::string& error) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        error = path.string() + ": " + systemErrorText(errno);
        return nullptr;
    }
    return std::make_unique<FdOutput>(fd, path.string());
}

}  // namespace zor::print
