/*
 * Runs a PostgreSQL server for the test program by handing init, start, stop and remove to a shell
 * script in a child process. The constructor learns the directory from what init prints, starts
 * the server and then reads its port from a file there. Connection strings are built from those
 * two values, and createDatabase uses one to reach the postgres database and make a new one beside
 * it.
 */
#include "support/pg_server.hpp"

#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zor::testing {
namespace {

const char* const SCRIPT = ZOR_SOURCE_DIR "/tests/support/pg_server.sh";

// Runs the server script with its arguments (no shell between) and returns what it printed.
std::string runScript(std::vector<std::string> args) {
    // The caller's first word moves to args[2], which the error message below names.
    args.insert(args.begin(), {"bash", SCRIPT});
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp("bash", argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // Output is drained before waitpid, since a script that filled the pipe would otherwise block
    // while this side waited for it to end. The parent's write end has to be closed first, or read
    // would never see the end.
    std::string printed;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A script killed by a signal counts as failed, as does exit status 127 from a failed exec.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("pg_server.sh " + args[2] + " failed (its message is above)");
    while (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return printed;
}

struct PgConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};

}  // namespace

// Built on the first call; later calls in the process get the same server.
PgServer& PgServer::shared() {
    static PgServer server;
    return server;
}

PgServer::PgServer() : creator_(::getpid()) {
    dir_ = runScript({"init", std::to_string(creator_)});
    start();
    // Read only here, so a later stop and start must keep the port for connection strings to stay
    // right.
    std::ifstream(dir_ / "port") >> port_;
}

PgServer::~PgServer() {
    // A child forked by a test ends with the test's objects too; the server is its parent's.
    if (::getpid() != creator_) return;
    try {
        runScript({"remove", dir_.string()});
    } catch (const std::exception&) {
        // The guard process removes it as soon as this program is gone.
    }
}

std::string PgServer::createDatabase() {
    // Process id and counter keep names apart: the second database of process 4321 is test_4321_2,
    // which needs no quoting in SQL.
    const std::string name = "test_" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
    std::unique_ptr<PGconn, PgConnDeleter> conn(PQconnectdb(socketConnection("postgres").c_str()));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("cannot connect to the test server: ") + PQerrorMessage(conn.get()));
    PGresult* result = PQexec(conn.get(), ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // The error text below comes from the connection, so the result can be freed before the check.
    PQclear(result);
    if (!ok) throw std::runtime_error(std::string("CREATE DATABASE failed: ") + PQerrorMessage(conn.get()));
    return name;
}

std::string PgServer::socketConnection(const std::string& db) const {
    return "host=" + dir_.string() + " port=" + std::to_string(port_) + " user=zortest dbname=" + db;
}

std::string PgServer::tcpConnection(const std::string& db) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=zortest dbname=" + db;
}

void PgServer::stop() { runScript({"stop", dir_.string()}); }

void PgServer::start() { runScript({"start", dir_.string()}); }

void PgServer::restart() {
    stop();
    start();
}

}  // namespace zor::testing
