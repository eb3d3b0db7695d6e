/*
 * Makes up passwords and puts them in files with owner-only rights. A replacement is first written
 * whole under a second name and then renamed over the old file, so a failed write leaves the old
 * password in place. The file functions return an empty string or the file name with the system's
 * error text.
 */
#include "admin/password_file.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace zor::admin {

std::string randomPassword() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    static constexpr char ALPHABET[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    // sizeof counts the terminating zero, so the - 1 keeps it from being drawn;
    // randombytes_uniform gives every character the same chance.
    for (int i = 0; i < 24; ++i) password.push_back(ALPHABET[randombytes_uniform(sizeof ALPHABET - 1)]);
    return password;
}

std::string writeNewPasswordFile(const std::filesystem::path& file, const std::string& password) {
    const std::string name = file.string();
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return name + ": " + std::strerror(errno);
    std::string line = password + "\n";
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
              ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    // close and unlink can both change errno, so it is kept before them for the message.
    const int saved = errno;
    sodium_memzero(line.data(), line.size());
    ::close(fd);
    if (!ok) {
        ::unlink(name.c_str());
        return name + ": " + std::strerror(saved);
    }
    return "";
}

std::string replacePasswordFile(const std::filesystem::path& file, const std::string& password) {
    auto fresh = file;
    fresh += ".new";
    ::unlink(fresh.c_str());
    // O_EXCL refuses an existing name, so a .new file left by a stopped run had to be unlinked
    // first.
    if (auto problem = writeNewPasswordFile(fresh, password); !problem.empty()) return problem;
    if (std::rename(fresh.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(fresh.c_str());
        return file.string() + ": " + std::strerror(saved);
    }
    return "";
}

}  // namespace zor::admin
