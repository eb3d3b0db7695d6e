#include "services/files/pg_handle.hpp"

#include <libpq-fe.h>
#include <poll.h>

#include <time.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace zor::files::pg {
namespace {

std::uint64_t fromNetwork(const char* p, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

std::string toNetwork(std::uint64_t v, int n) {
    std::string out(static_cast<std::size_t>(n), '\0');
    for (int i = n - 1; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
    return out;
}

std::vector<const char*> valuesOf(const Params& params) {
    std::vector<const char*> values(params.values.size());
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = params.nulls[i] ? nullptr : params.values[i].data();
    return values;
}

// A time-out for the connection (connect_timeout in the connection string or PGCONNECT_TIMEOUT)
// is kept by libpq's own wait for it.
bool hasConnectTimeout(PGconn* conn) {
    PQconninfoOption* options = PQconninfo(conn);
    bool found = false;
    for (const PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::strcmp(o->keyword, "connect_timeout") == 0) found = o->val && *o->val;
    PQconninfoFree(options);
    return found;
}

// The server's notices (a lock let go twice, a table already there) are no one's business.
void ignoreNotice(void*, const char*) {}

// Milliseconds of the coarse monotonic clock: a read of memory, where the precise clock reads
// the processor's counter. It moves once a tick of the kernel (1 to 10 ms).
std::int64_t coarseMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

Result::~Result() { PQclear(r_); }
Result::Result(Result&& other) noexcept : r_(std::exchange(other.r_, nullptr)) {}
Result& Result::operator=(Result&& other) noexcept {
    if (this != &other) {
        PQclear(r_);
        r_ = std::exchange(other.r_, nullptr);
    }
    return *this;
}

bool Result::ok() const {
    if (!r_) return false;
    const ExecStatusType s = PQresultStatus(r_);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}
std::string Result::sqlState() const {
    const char* s = r_ ? PQresultErrorField(r_, PG_DIAG_SQLSTATE) : nullptr;
    return s ? s : "";
}
std::string Result::message() const {
    const char* s = r_ ? PQresultErrorField(r_, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return s ? s : "";
}
int Result::rows() const { return r_ ? PQntuples(r_) : 0; }
std::int64_t Result::affected() const {
    const char* n = r_ ? PQcmdTuples(r_) : nullptr;
    return n && *n ? std::strtoll(n, nullptr, 10) : 0;
}
bool Result::isNull(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }

std::int64_t Result::int64(int row, int col) const {
    const int n = PQgetlength(r_, row, col);
    const std::uint64_t v = fromNetwork(PQgetvalue(r_, row, col), n);
    if (n == 8) return static_cast<std::int64_t>(v);
    if (n == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return static_cast<std::int64_t>(v);  // bool
}
bool Result::boolean(int row, int col) const { return PQgetvalue(r_, row, col)[0] != 0; }
double Result::float8(int row, int col) const {
    return std::bit_cast<double>(fromNetwork(PQgetvalue(r_, row, col), 8));
}
std::span<const unsigned char> Result::bytes(int row, int col) const {
    return {reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, col)),
            static_cast<std::size_t>(PQgetlength(r_, row, col))};
}
std::string Result::text(int row, int col) const {
    return {PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col))};
}

void Result::keyValue(int row, int col, bool isText, KeyValue& out) const {
    out.text = isText;
    out.null = isNull(row, col);
    if (out.null) return;
    if (isText) {
        out.bytes.assign(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    } else {
        out.bytes.clear();
        out.number = int64(row, col);
    }
}

Params& Params::int8(std::int64_t v) {
    types.push_back(INT8);
    values.push_back(toNetwork(static_cast<std::uint64_t>(v), 8));
    lengths.push_back(8);
    formats.push_back(1);
    nulls.push_back(false);
    return *this;
}
Params& Params::int4(std::int32_t v) {
    types.push_back(INT4);
    values.push_back(toNetwork(static_cast<std::uint32_t>(v), 4));
    lengths.push_back(4);
    formats.push_back(1);
    nulls.push_back(false);
    return *this;
}
Params& Params::float8(double v) {
    types.push_back(FLOAT8);
    values.push_back(toNetwork(std::bit_cast<std::uint64_t>(v), 8));
    lengths.push_back(8);
    formats.push_back(1);
    nulls.push_back(false);
    return *this;
}
Params& Params::bytes(std::span<const unsigned char> v) {
    types.push_back(BYTEA);
    values.emplace_back(reinterpret_cast<const char*>(v.data()), v.size());
    lengths.push_back(static_cast<int>(v.size()));
    formats.push_back(1);
    nulls.push_back(false);
    return *this;
}
Params& Params::text(std::string_view v) {
    types.push_back(TEXT);
    values.emplace_back(v);
    lengths.push_back(static_cast<int>(v.size()));
    formats.push_back(1);
    nulls.push_back(false);
    return *this;
}
Params& Params::keyValue(const KeyValue& v) {
    if (v.null) return nullOf(v.text ? BYTEA : INT8);
    if (v.text) return bytes({reinterpret_cast<const unsigned char*>(v.bytes.data()), v.bytes.size()});
    return int8(v.number);
}
Params& Params::nullOf(unsigned type) {
    types.push_back(type);
    values.emplace_back();
    lengths.push_back(0);
    formats.push_back(1);
    nulls.push_back(true);
    return *this;
}
void Params::clear() {
    types.clear();
    values.clear();
    lengths.clear();
    formats.clear();
    nulls.clear();
}

Connection::~Connection() { close(); }

bool Connection::connect(const std::string& conninfo, const std::string& applicationName) {
    if (connecting_) return finishConnect();
    close();
    const char* keywords[] = {"dbname", "application_name", nullptr};
    const char* values[] = {conninfo.c_str(), applicationName.c_str(), nullptr};
    conn_ = PQconnectdbParams(keywords, values, 1);
    ++roundTrips_;
    if (conn_) PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void Connection::startConnect(const std::string& conninfo, const std::string& applicationName) {
    close();
    const char* keywords[] = {"dbname", "application_name", nullptr};
    const char* values[] = {conninfo.c_str(), applicationName.c_str(), nullptr};
    conn_ = PQconnectStartParams(keywords, values, 1);
    if (conn_ && hasConnectTimeout(conn_)) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    if (!conn_) return;  // connect() makes it whole
    ++roundTrips_;
    PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
    connecting_ = true;
    // Until libpq has polled once, the connection waits to write its first message; sending it
    // now lets the server's new process take it in while the program goes on.
    connectPoll_ = PGRES_POLLING_WRITING;
    if (PQstatus(conn_) == CONNECTION_BAD) return;
    pollfd fd{PQsocket(conn_), POLLOUT, 0};
    if (::poll(&fd, 1, 0) == 1) connectPoll_ = PQconnectPoll(conn_);
}

// Waits on the socket for what libpq's connection steps ask, as PQconnectdbParams does.
bool Connection::finishConnect() {
    connecting_ = false;
    for (;;) {
        if (PQstatus(conn_) == CONNECTION_BAD || connectPoll_ == PGRES_POLLING_FAILED) return false;
        if (connectPoll_ == PGRES_POLLING_OK) return PQstatus(conn_) == CONNECTION_OK;
        pollfd fd{PQsocket(conn_), static_cast<short>(connectPoll_ == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (::poll(&fd, 1, -1) < 0 && errno != EINTR) return false;
        connectPoll_ = PQconnectPoll(conn_);
    }
}

void Connection::close() {
    ahead_ = aheadAnswered_ = unanswered_ = connecting_ = false;
    readAtMs_ = -1;
    aheadResult_ = Result();
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
}

bool Connection::lost() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }

std::string Connection::message() const {
    std::string text = conn_ ? PQerrorMessage(conn_) : "not connected";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    return text;
}

Result Connection::run(const std::string& sql, const Params& params) {
    if (!conn_) return Result();
    collectUnanswered(true);
    if (ahead_) {
        if (sql == aheadSql_ && params.values == aheadParams_.values && params.nulls == aheadParams_.nulls &&
            params.types == aheadParams_.types)
            return takeAhead();
        dropAhead();
    }
    auto found = prepared_.find(sql);
    const std::vector<const char*> values = valuesOf(params);
    if (found == prepared_.end()) return prepareAndRun(sql, params, values);
    ++roundTrips_;
    return Result(PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()),
                                 values.empty() ? nullptr : values.data(), params.lengths.data(), params.formats.data(),
                                 1));
}

// A statement's first use: prepared and run in one round trip (a pipeline of the two).
Result Connection::prepareAndRun(const std::string& sql, const Params& params, const std::vector<const char*>& values) {
    std::string name = "z" + std::to_string(++nextStatement_);
    const int n = static_cast<int>(values.size());
    ++roundTrips_;
    if (PQenterPipelineMode(conn_) != 1) return Result();
    const bool sent =
        PQsendPrepare(conn_, name.c_str(), sql.c_str(), n,
                      params.types.empty() ? nullptr : reinterpret_cast<const Oid*>(params.types.data())) == 1 &&
        PQsendQueryPrepared(conn_, name.c_str(), n, values.empty() ? nullptr : values.data(), params.lengths.data(),
                            params.formats.data(), 1) == 1 &&
        PQpipelineSync(conn_) == 1;
    Result made, result;
    if (sent) {
        // Each statement's result is followed by a null; the sync point's comes last.
        made = Result(PQgetResult(conn_));
        PQclear(PQgetResult(conn_));
        result = Result(PQgetResult(conn_));
        PQclear(PQgetResult(conn_));
        PQclear(PQgetResult(conn_));
    }
    PQexitPipelineMode(conn_);
    if (!made.ok()) return made;
    prepared_.emplace(sql, std::move(name));
    return result;
}

void Connection::sendAhead(const std::string& sql, const Params& params) {
    if (!conn_ || ahead_) return;
    collectUnanswered(true);
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) return;
    const std::vector<const char*> values = valuesOf(params);
    ++roundTrips_;
    if (!PQsendQueryPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()),
                             values.empty() ? nullptr : values.data(), params.lengths.data(), params.formats.data(), 1))
        return;
    ahead_ = true;
    aheadSql_ = sql;
    aheadParams_ = params;
}

// Reads what has come of the answer to the statement sent ahead, waiting for the rest or
// not. Until all of it is read, libpq leaves the notifications that follow it unread.
void Connection::collectAhead(bool wait) {
    while (ahead_ && !aheadAnswered_) {
        if (!wait && PQisBusy(conn_)) return;
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            aheadAnswered_ = true;
            return;
        }
        if (aheadResult_.empty()) aheadResult_ = Result(r);
        else PQclear(r);
    }
}

// The answer of the statement sent ahead; the connection is free for the next one after.
Result Connection::takeAhead() {
    collectAhead(true);
    ahead_ = aheadAnswered_ = false;
    return std::move(aheadResult_);
}

void Connection::dropAhead() {
    if (!ahead_) return;
    aheadWasted_ = true;
    takeAhead();
}

Result Connection::script(const std::string& sql) {
    if (!conn_) return Result();
    collectUnanswered(true);
    dropAhead();
    ++roundTrips_;
    // Only the last statement's result comes back; an earlier failure stops the rest.
    return Result(PQexec(conn_, sql.c_str()));
}

void Connection::sendUnanswered(const std::string& sql) {
    if (!conn_ || ahead_ || unanswered_) return;
    ++roundTrips_;
    unanswered_ = PQsendQuery(conn_, sql.c_str()) == 1;
}

// Reads and drops what has come of sendUnanswered's answer, waiting for the rest or not.
void Connection::collectUnanswered(bool wait) {
    while (unanswered_) {
        if (!wait && PQisBusy(conn_)) return;
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            unanswered_ = false;
            return;
        }
        PQclear(r);
    }
}

void Connection::forgetPrepared() {
    if (!conn_) return;
    if (!prepared_.empty()) script("DEALLOCATE ALL");
    prepared_.clear();
}

bool Connection::poll() {
    if (!conn_) return false;
    readAtMs_ = coarseMs();
    if (PQconsumeInput(conn_) == 0) return false;
    collectUnanswered(false);
    collectAhead(false);
    countNotifications();
    return true;
}

// A walk looks before every record it takes from memory, and each read of the socket is a
// system call, most often to find nothing: it was a third of a report's CPU time. Another
// station's commit is known here when its notification has come, a moment after the commit;
// reading the socket once a tick of the coarse clock adds at most that tick to the moment.
bool Connection::look() {
    if (!conn_) return false;
    if (readAtMs_ < 0 || coarseMs() - readAtMs_ >= 1) return poll();
    countNotifications();  // taken in meanwhile with the answer to a statement
    return PQstatus(conn_) == CONNECTION_OK;
}

void Connection::countNotifications() {
    while (PGnotify* n = PQnotifies(conn_)) {
        ++notifications_;
        PQfreemem(n);
    }
}

bool Connection::waitForNotification(int ms) {
    const std::uint64_t before = notifications_;
    if (!poll()) return false;
    // What arrives meanwhile may be the answer to a statement sent ahead: wait on until the
    // notification comes or the time is up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (notifications_ == before) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd fd{PQsocket(conn_), POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left)) < 0) return false;
        if (!poll()) return false;
    }
    return true;
}

std::string Connection::quoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace zor::files::pg
