/*
 * Gets the owner password and hands it back in a PasswordResult, with either the password or a
 * reason in error. ownerPassword picks the source, and readPasswordFile and promptPassword do the
 * reading. Two small guard types close descriptors and restore the terminal on every return path,
 * and wipe overwrites a buffer before it is given up.
 */
#include "station/password.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zor::station {
namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    // A negative value means the open failed, and the destructor then closes nothing.
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Puts the terminal back as it was, also when the prompt is left early.
struct TerminalMode {
    int fd;
    termios saved{};
    // True only once the quiet mode is really set: the destructor restores nothing otherwise, and
    // promptPassword refuses to ask.
    bool changed = false;
    explicit TerminalMode(int f) : fd(f) {
        if (::tcgetattr(fd, &saved) != 0) return;
        termios quiet = saved;
        // Without ICANON each key arrives at once instead of a line at a time, which lets
        // promptPassword draw its stars and handle the erase keys itself.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
        // With VMIN 1 and VTIME 0 a read waits, without a time limit, until one byte is there.
        quiet.c_cc[VMIN] = 1;
        quiet.c_cc[VTIME] = 0;
        changed = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~TerminalMode() {
        if (changed) ::tcsetattr(fd, TCSAFLUSH, &saved);
    }
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;
};

// The writes go through a volatile pointer because a compiler may drop plain stores to memory that
// is not read again.
void wipe(std::string& s) {
    volatile char* p = s.data();
    for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

// A write may take only part of the text, so the rest is sent in a loop; an error just ends the
// output.
void say(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

PasswordResult readPasswordFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Not blocking: opening a FIFO or a device could otherwise wait for ever for a writer.
    Fd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.fd < 0) return {{}, "Owner password file " + name + ": " + std::strerror(errno)};
    // The checks look at the open descriptor, not the path, so they hold for the very file that is
    // read below.
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) return {{}, "Owner password file " + name + ": " + std::strerror(errno)};
    if (!S_ISREG(st.st_mode)) return {{}, "Owner password file " + name + " is not a plain file"};
    // Any group or other bit refuses the file: 0640 leaves 0040 and is refused, 0600 leaves 0.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {
            {},
            "Owner password file " + name + " may be read by others: allow only its owner (chmod 600 " + name + ")"};
    std::string content;
    char chunk[256];
    for (;;) {
        ssize_t n = ::read(fd.fd, chunk, sizeof chunk);
        if (n < 0) {
            wipe(content);
            return {{}, "Owner password file " + name + ": " + std::strerror(errno)};
        }
        if (n == 0) break;
        content.append(chunk, static_cast<std::size_t>(n));
        if (content.size() > 4096) {
            wipe(content);
            return {{}, "Owner password file " + name + " is too long to hold a password"};
        }
    }
    std::memset(chunk, 0, sizeof chunk);
    // Without a line end this is npos and substr takes the whole content; "abc\r\nxyz" gives
    // "abc".
    std::size_t end = content.find_first_of("\r\n");
    PasswordResult result;
    result.password = content.substr(0, end);
    wipe(content);
    if (result.password.empty()) result.error = "Owner password file " + name + " holds no password";
    return result;
}

PasswordResult promptPassword(const std::string& prompt) {
    Fd tty(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (tty.fd < 0)
        return {{},
                std::string("No owner password: set ") + PASSWORD_VARIABLE +
                    " or owner_password_file in zor.toml, or start the program on a terminal"};
    PasswordResult result;
    {
        // The inner block ends the quiet mode before the closing line feed is written.
        TerminalMode quiet(tty.fd);
        if (!quiet.changed) return {{}, "No owner password: the terminal cannot turn its echo off"};
        say(tty.fd, prompt);
        for (;;) {
            char c = 0;
            ssize_t n = ::read(tty.fd, &c, 1);
            if (n <= 0 || c == 0x04 || c == 0x03) {  // end of input, Ctrl-D, Ctrl-C
                wipe(result.password);
                result.error = "No owner password given";
                break;
            }
            if (c == '\n' || c == '\r') break;
            if (c == 0x7F || c == 0x08) {
                if (!result.password.empty()) {
                    result.password.pop_back();
                    // Steps back, overwrites the star with a blank and steps back again.
                    say(tty.fd, "\b \b");
                }
                continue;
            }
            result.password.push_back(c);
            say(tty.fd, "*");
        }
    }
    say(tty.fd, "\n");
    if (result.ok() && result.password.empty()) result.error = "No owner password given";
    return result;
}

// The first source that is present decides: when a password file is named but cannot be used, its
// error is returned and no prompt follows.
PasswordResult ownerPassword(const Settings& settings, const PasswordPrompt& prompt) {
    if (auto fromEnvironment = process::takeSecretVariable(PASSWORD_VARIABLE)) return {std::move(*fromEnvironment), {}};
    if (settings.ownerPasswordFile) return readPasswordFile(*settings.ownerPasswordFile);
    return prompt("Owner password: ");
}

}  // namespace zor::station
