#pragma once
// A print spooler of the test's own: cupsd in the foreground on a configuration, spool, state
// and log directory of its own, listening on a free port of 127.0.0.1 (never the machine's
// spooler); the lp and lpadmin the test runs are pointed at it through CUPS_SERVER while it
// lives. A device for its queues: a socket on 127.0.0.1 that keeps every byte sent to it.
// Both are stopped when they go, whatever way the test ended.
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/pdf_reader.hpp"
#include "support/temp_dir.hpp"

namespace zor::testing {

// A TCP socket listening on 127.0.0.1, on a port the kernel chose.
inline int listeningSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port = ntohs(addr.sin_port);
    return fd;
}

inline bool acceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// One connection taken, and everything sent on it until it is closed.
class ByteListener {
public:
    ByteListener() : fd_(listeningSocket(port_)) {
        thread_ = std::thread([this, done = std::move(promise_)]() mutable { done.set_value(takeOne()); });
    }
    ~ByteListener() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    ByteListener(const ByteListener&) = delete;
    ByteListener& operator=(const ByteListener&) = delete;

    int port() const { return port_; }
    // The bytes of the connection once it has closed; empty when none came within `within`.
    std::string received(std::chrono::seconds within) {
        if (received_.wait_for(within) != std::future_status::ready) return {};
        return received_.get();
    }

private:
    bool waitFor(int fd) const {
        pollfd p{fd, POLLIN, 0};
        while (!stop_)
            if (::poll(&p, 1, 100) > 0) return true;
        return false;
    }
    std::string takeOne() {
        std::string bytes;
        if (!waitFor(fd_)) return bytes;
        const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) return bytes;
        char chunk[65536];
        while (waitFor(conn)) {
            const ssize_t n = ::read(conn, chunk, sizeof chunk);
            if (n <= 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(conn);
        return bytes;
    }

    int port_ = 0;
    int fd_;
    std::atomic<bool> stop_{false};
    std::promise<std::string> promise_;
    std::future<std::string> received_ = promise_.get_future();
    std::thread thread_;
};

class PrivateCupsd {
public:
    PrivateCupsd() {
        for (const char* d : {"etc", "spool", "tmp", "state", "cache", "log"})
            std::filesystem::create_directories(dir_ / d);
        // Run by root, cupsd starts its backends as the spooler's own group's user: that group
        // may pass through to the spool, no one else.
        if (::geteuid() == 0)
            if (const group* spooler = ::getgrnam("lp")) {
                if (::chown(dir_.path().c_str(), 0, spooler->gr_gid) != 0 || ::chmod(dir_.path().c_str(), 0710) != 0)
                    throw std::runtime_error("cannot give the spool directory to the lp group");
            }
        int probe = 0;
        ::close(listeningSocket(probe));  // a port free a moment ago; cupsd takes it at once
        port_ = probe;
        const std::string root = dir_.path().string();
        dir_.write("etc/cupsd.conf",
                   "Listen 127.0.0.1:" + std::to_string(port_) +
                       "\nLogLevel info\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        dir_.write("etc/cups-files.conf", "ServerRoot " + root + "/etc\nRequestRoot " + root + "/spool\nTempDir " +
                                              root + "/tmp\nStateDir " + root + "/state\nCacheDir " + root +
                                              "/cache\n" + "Printcap " + root + "/printcap\nErrorLog " + root +
                                              "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
                                              "/log/page_log\n");
        const std::string conf = root + "/etc/cupsd.conf", files = root + "/etc/cups-files.conf";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!acceptsConnections(port_)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("cupsd ended at start: " + readFile(dir_ / "log/error_log"));
            }
            if (std::chrono::steady_clock::now() > deadline) {
                stop();
                throw std::runtime_error("cupsd does not listen: " + readFile(dir_ / "log/error_log"));
            }
            ::usleep(20000);
        }
        const char* before = std::getenv("CUPS_SERVER");
        if (before) serverBefore_ = before;
        hadServer_ = before != nullptr;
        ::setenv("CUPS_SERVER", server().c_str(), 1);
    }
    ~PrivateCupsd() {
        if (hadServer_) ::setenv("CUPS_SERVER", serverBefore_.c_str(), 1);
        else ::unsetenv("CUPS_SERVER");
        stop();
    }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
    // What it logged: for the message of a test that failed.
    std::string errorLog() const { return readFile(dir_ / "log/error_log"); }

    // The names of the jobs of a queue, done or not, oldest first, as the spooler keeps them.
    std::vector<std::string> jobNames(const std::string& queue) const {
        const passwd* user = ::getpwuid(::geteuid());
        dir_.write("jobs.test",
                   std::string("{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
                               " ATTR charset attributes-charset utf-8\n"
                               " ATTR naturalLanguage attributes-natural-language en\n"
                               " ATTR uri printer-uri $uri\n"
                               " ATTR name requesting-user-name ") +
                       (user ? user->pw_name : "root") +
                       "\n ATTR keyword which-jobs all\n ATTR keyword requested-attributes job-id,job-name\n"
                       " STATUS successful-ok\n}\n");
        const std::string shown =
            outputOf("ipptool -tv ipp://" + server() + "/printers/" + queue + " " + quoted(dir_ / "jobs.test"));
        std::vector<std::string> names;
        std::istringstream lines(shown);
        const std::string mark = "job-name (nameWithoutLanguage) = ";
        for (std::string line; std::getline(lines, line);)
            if (const auto at = line.find(mark); at != std::string::npos)
                names.push_back(line.substr(at + mark.size()));
        return names;
    }

private:
    void stop() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 500 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(10000);
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string serverBefore_;
    bool hadServer_ = false;
};

}  // namespace zor::testing
