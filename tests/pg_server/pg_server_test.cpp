// The private PostgreSQL server the tests stand on: its databases are separate, it is
// reached over its socket and over TCP, keeps what was committed across a restart, and is
// gone with the program that started it even when that program is killed.
#include "support/pg_server.hpp"
#include "support/processes.hpp"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace zor::testing {
namespace {

using Conn = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Conn connect(const std::string& conninfo) {
    Conn c(PQconnectdb(conninfo.c_str()), &PQfinish);
    EXPECT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    return c;
}

// The first column of the first row, or the error message.
std::string query(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string value;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) value = PQgetvalue(r, 0, 0);
    else if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        value = "error: " + std::string(PQerrorMessage(c));
    PQclear(r);
    return value;
}

TEST(PgServer, DatabasesAreSeparateAndReachedOverSocketAndTcp) {
    auto& server = PgServer::shared();
    const std::string first = server.createDatabase();
    const std::string second = server.createDatabase();
    ASSERT_NE(first, second);

    auto overSocket = connect(server.socketConnection(first));
    auto overTcp = connect(server.tcpConnection(first));
    EXPECT_EQ(PQhost(overSocket.get()), server.directory().string());
    EXPECT_EQ(query(overTcp.get(), "SELECT inet_server_addr()::text"), "127.0.0.1/32");
    EXPECT_EQ(query(overSocket.get(), "SELECT inet_server_addr() IS NULL"), "t");

    EXPECT_EQ(query(overSocket.get(), "CREATE TABLE t(v int); INSERT INTO t VALUES (7)"), "");
    EXPECT_EQ(query(overTcp.get(), "SELECT v FROM t"), "7");
    auto other = connect(server.tcpConnection(second));
    EXPECT_NE(query(other.get(), "SELECT v FROM t").find("does not exist"), std::string::npos);
}

TEST(PgServer, RestartBreaksConnectionsAndKeepsCommittedData) {
    auto& server = PgServer::shared();
    const std::string db = server.createDatabase();
    auto before = connect(server.socketConnection(db));
    ASSERT_EQ(query(before.get(), "CREATE TABLE t(v int); INSERT INTO t VALUES (42)"), "");

    server.restart();
    EXPECT_EQ(query(before.get(), "SELECT 1").rfind("error: ", 0), 0u);
    auto after = connect(server.socketConnection(db));
    EXPECT_EQ(query(after.get(), "SELECT v FROM t"), "42");

    server.stop();
    Conn refused(PQconnectdb(server.tcpConnection(db).c_str()), &PQfinish);
    EXPECT_EQ(PQstatus(refused.get()), CONNECTION_BAD);
    server.start();
    EXPECT_EQ(query(connect(server.tcpConnection(db)).get(), "SELECT v FROM t"), "42");
}

// Nobody else may enter the server's directory (its socket, its data).
TEST(PgServer, DirectoryIsTheServersAlone) {
    const auto perms = std::filesystem::status(PgServer::shared().directory()).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

// The server of a program that is killed goes at once with it: a shell that makes one, as
// PgServer does, and is killed with no chance to clean up.
TEST(PgServer, KilledProgramLeavesNoServerBehind) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execlp("bash", "bash", "-c",
                 "d=$(bash \"$0\" init $$) && bash \"$0\" start \"$d\" && echo \"$d\" && exec sleep 600",
                 ZOR_SOURCE_DIR "/tests/support/pg_server.sh", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string dir;
    char ch;
    while (::read(fds[0], &ch, 1) == 1 && ch != '\n') dir += ch;
    ::close(fds[0]);
    ASSERT_FALSE(dir.empty());
    pid_t postmaster = 0;
    std::ifstream(std::filesystem::path(dir) / "data" / "postmaster.pid") >> postmaster;
    ASSERT_GT(postmaster, 0);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((std::filesystem::exists(dir) || !processIsGone(postmaster)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_TRUE(processIsGone(postmaster));
}

}  // namespace
}  // namespace zor::testing
