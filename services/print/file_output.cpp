#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "services/print/fd_output.hpp"

namespace zor::print {

std::unique_ptr<Output> openFile(const std::filesystem::path& path, const std::string& name, bool append,
                                 std::string& error) {
    // Appending also after a fresh start, so that the report goes on where its carriage return
    // left off when the file is kept open between them (see Printer).
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_APPEND | (append ? 0 : O_TRUNC);
    // A report lists names, amounts and who hauled what: no rights for others, also on a
    // report file that an earlier version left readable.
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) {
        error = name + ": " + systemErrorText(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IRWXO) != 0)
        ::fchmod(fd, st.st_mode & ~static_cast<mode_t>(S_IRWXO));
    static const Patience never{};  // a file on a local disk takes what it is given
    return std::make_unique<FdOutput>(fd, name, never, true);
}

}  // namespace zor::print
