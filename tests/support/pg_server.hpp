#pragma once
// A private PostgreSQL server for the test program (tests/support/pg_server.sh does the
// work): started on first use, on a Unix socket in its own temporary directory and a free
// port on 127.0.0.1, stopped and removed when the program ends, however it ends.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace zor::testing {

class PgServer {
public:
    static PgServer& shared();

    // A fresh, empty database of its own name.
    std::string createDatabase();
    // libpq connection strings for a database, over the Unix socket or over TCP.
    std::string socketConnection(const std::string& db) const;
    std::string tcpConnection(const std::string& db) const;

    // Stop is immediate, as a crash of the server: connections break, nothing is flushed.
    void stop();
    void start();
    void restart();

    const std::filesystem::path& directory() const { return dir_; }
    int port() const { return port_; }

    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

private:
    PgServer();

    std::filesystem::path dir_;
    int port_ = 0;
    pid_t creator_;
    int databases_ = 0;
};

}  // namespace zor::testing
