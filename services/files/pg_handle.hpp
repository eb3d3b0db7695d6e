#pragma once
// Thin owners of a libpq connection, its prepared statements and their results. Every value
// goes as a bound parameter; results come in binary. Each call to the server is counted.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/files/key_value.hpp"

struct pg_conn;
struct pg_result;

namespace zor::files::pg {

class Result {
public:
    Result() = default;
    explicit Result(pg_result* r) : r_(r) {}
    ~Result();
    Result(Result&& other) noexcept;
    Result& operator=(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    bool ok() const;  // the statement ran (with or without rows)
    bool empty() const { return r_ == nullptr; }
    std::string sqlState() const;
    std::string message() const;
    int rows() const;
    std::int64_t affected() const;  // rows an INSERT, UPDATE or DELETE wrote
    bool isNull(int row, int col) const;
    std::int64_t int64(int row, int col) const;  // int8, int4 or bool column
    bool boolean(int row, int col) const;
    double float8(int row, int col) const;
    std::span<const unsigned char> bytes(int row, int col) const;
    std::string text(int row, int col) const;
    void keyValue(int row, int col, bool text, KeyValue& out) const;

private:
    pg_result* r_ = nullptr;
};

// Parameters of one statement, in order, each with its type.
class Params {
public:
    Params& int8(std::int64_t v);
    Params& int4(std::int32_t v);
    Params& float8(double v);
    Params& bytes(std::span<const unsigned char> v);
    Params& text(std::string_view v);
    Params& keyValue(const KeyValue& v);
    Params& nullOf(unsigned type);
    void clear();

    std::vector<unsigned> types;
    std::vector<std::string> values;
    std::vector<int> lengths, formats;
    std::vector<bool> nulls;
};

constexpr unsigned BYTEA = 17, INT8 = 20, INT4 = 23, TEXT = 25, FLOAT8 = 701;

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // conninfo: a libpq connection string or URI; applicationName is what other sessions
    // see of this one.
    bool connect(const std::string& conninfo, const std::string& applicationName);
    // connect() in two halves: the first asks for the connection and returns, the server
    // starting its process meanwhile; connect() with the same arguments then ends it.
    void startConnect(const std::string& conninfo, const std::string& applicationName);
    void close();
    bool isOpen() const { return conn_ != nullptr; }
    bool lost() const;  // the server or the network went
    std::string message() const;

    // A statement of our own text with its parameters, prepared on first use. When it is the
    // statement sent ahead, with the same parameters, its result is the one already on its way.
    Result run(const std::string& sql, const Params& params);
    // Sends a statement run before (so prepared) without waiting for its result: the next
    // batch of a walk is made by the server while the program works on this one. Any other
    // call drops it (after the server has answered it).
    void sendAhead(const std::string& sql, const Params& params);
    void dropAhead();
    bool aheadWasted() const { return aheadWasted_; }  // one sent ahead was dropped
    Result run(const std::string& sql) { return run(sql, Params()); }
    // Several statements of our own text, no parameters, in one round trip.
    Result script(const std::string& sql);
    // Statements whose answer no one needs, sent without waiting for it: a new server process
    // loads what statements like them need (the tables' and indexes' descriptions, their
    // operators) meanwhile. The next call to the server reads the answer first.
    void sendUnanswered(const std::string& sql);
    // The statements prepared so far are forgotten (their tables changed shape).
    void forgetPrepared();

    // Reads what the server sent without waiting; notifications counted.
    bool poll();
    // poll() when the socket was last read a millisecond ago or more; sooner, only the
    // notifications libpq has already taken in are counted. False when the connection failed.
    bool look();
    // poll(), waiting up to `ms` for something to come when nothing has; false on a failure.
    bool waitForNotification(int ms);
    std::uint64_t notifications() const { return notifications_; }
    std::int64_t roundTrips() const { return roundTrips_; }

    static std::string quoteName(std::string_view name);

private:
    Result takeAhead();
    void countNotifications();
    Result prepareAndRun(const std::string& sql, const Params& params, const std::vector<const char*>& values);
    void collectAhead(bool wait);
    void collectUnanswered(bool wait);
    bool finishConnect();
    pg_conn* conn_ = nullptr;
    bool connecting_ = false;  // startConnect() began, connect() has not ended it
    int connectPoll_ = 0;      // what the connection last waited for (libpq's polling status)
    bool ahead_ = false;  // a statement sent ahead has not been answered yet
    bool unanswered_ = false;  // sendUnanswered's answer is not all read
    bool aheadWasted_ = false;
    bool aheadAnswered_ = false;  // all of its answer is read, into aheadResult_
    Result aheadResult_;
    std::string aheadSql_;
    Params aheadParams_;
    std::unordered_map<std::string, std::string> prepared_;  // by text: statement name
    std::uint64_t notifications_ = 0;
    std::int64_t roundTrips_ = 0;
    int nextStatement_ = 0;
    std::int64_t readAtMs_ = -1;  // when poll() last read the socket, by the coarse clock
};

}  // namespace zor::files::pg
