// The PostgreSQL engine: opening a file's tables, notifications, transactions, reads and writes.
#include "services/files/pg_engine.hpp"

#include <sodium.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "services/files/pg_layout.hpp"
#include "services/files/schema.hpp"

namespace zor::files {
namespace {

using pg_layout::table;

constexpr const char* UNDEFINED_TABLE = "42P01";
constexpr const char* INVALID_SCHEMA = "3F000";
constexpr const char* UNIQUE_VIOLATION = "23505";

std::uint64_t hashOf(std::string_view a, std::string_view b, std::string_view c = {}) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 8);
    for (std::string_view part : {a, b, c}) {
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()), part.size());
        const unsigned char zero = 0;
        crypto_generichash_update(&state, &zero, 1);
    }
    unsigned char out[8];
    crypto_generichash_final(&state, out, sizeof out);
    std::uint64_t v = 0;
    for (unsigned char b8 : out) v = (v << 8) | b8;
    return v;
}

std::string channelOf(const Storage& s, const FileLayout& layout) {
    char hex[17];
    const std::uint64_t h = hashOf(s.schema, layout.fileName);
    for (int i = 0; i < 16; ++i) hex[i] = "0123456789abcdef"[(h >> (60 - 4 * i)) & 0xF];
    hex[16] = 0;
    return std::string("zor_") + hex;
}

std::string asText(std::int64_t v) { return std::to_string(v); }

std::int64_t parseInt(std::span<const unsigned char> bytes) {
    std::int64_t v = 0;
    std::from_chars(reinterpret_cast<const char*>(bytes.data()),
                    reinterpret_cast<const char*>(bytes.data()) + bytes.size(), v);
    return v;
}

std::span<const unsigned char> asBytes(std::string_view s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace

std::string PgEngine::applicationName(const Storage& s, const FileLayout& layout) { return channelOf(s, layout); }

PgEngine::PgEngine(FileEnv& env, const FileLayout& layout) : env_(env), layout_(layout) {
    const Storage& s = env.storage();
    records_ = table(s, layout, schema::recordsTable(layout));
    holds_ = table(s, layout, schema::holdsTable(layout));
    meta_ = table(s, layout, "meta");
    positions_ = table(s, layout, "positions");
}

PgEngine::~PgEngine() { close(); }

std::string PgEngine::message() const { return failText_.empty() && conn_ ? conn_->message() : failText_; }

bool PgEngine::failed(const pg::Result& r) {
    if (r.ok()) return false;
    if (!failText_.empty() && !conn_) return true;
    failText_ = r.message().empty() ? (conn_ ? conn_->message() : std::string("not connected")) : r.message();
    return true;
}

pg::Result PgEngine::run(const std::string& sql, const pg::Params& params) {
    if (bulkCount_ && !flushing_) {
        pg::Result sent = flushBulk();
        if (!sent.ok()) return sent;
    }
    failText_.clear();
    if (!conn_) return failText_ = "not connected", pg::Result();
    return conn_->run(sql, params);
}

std::string PgEngine::keyColumn(int key) const {
    return key == RECORD_ORDER ? "pos" : schema::keyColumn(layout_.keys[static_cast<std::size_t>(key)]);
}
bool PgEngine::keyIsText(int key) const {
    return key != RECORD_ORDER && isTextField(layout_.fields[layout_.keys[static_cast<std::size_t>(key)].field].type);
}
bool PgEngine::keyIsUnique(int key) const {
    return key == RECORD_ORDER || layout_.keys[static_cast<std::size_t>(key)].unique;
}

std::int32_t PgEngine::lockSpace() const {
    return static_cast<std::int32_t>(hashOf(env_.storage().schema, layout_.fileName, schema::recordsTable(layout_)) &
                                     0x7FFFFFFF);
}

void PgEngine::startOpen() {
    if (conn_ || started_) return;
    started_ = std::make_shared<Link>();
    started_->channel = channelOf(env_.storage(), layout_);
    started_->conn.startConnect(env_.storage().connection, started_->channel);
}

int PgEngine::open(StoredMeta& meta, bool& heldElsewhere) {
    heldElsewhere = false;
    failText_.clear();
    link_ = started_ ? std::move(started_) : std::make_shared<Link>();
    link_->channel = channelOf(env_.storage(), layout_);
    conn_ = &link_->conn;
    if (!link_->conn.connect(env_.storage().connection, link_->channel)) {
        failText_ = link_->conn.message();
        close();
        return STORAGE_ERROR;
    }
    pg::Result r = run("SELECT name, value FROM " + meta_ + " WHERE name NOT LIKE '%.%'");
    if (!r.ok()) {
        const std::string state = r.sqlState();
        failed(r);
        close();
        return state == UNDEFINED_TABLE || state == INVALID_SCHEMA ? FILE_NOT_FOUND : STORAGE_ERROR;
    }
    for (int i = 0; i < r.rows(); ++i) {
        const std::string name = r.text(i, 0);
        const auto value = r.bytes(i, 1);
        const std::string text(reinterpret_cast<const char*>(value.data()), value.size());
        if (name == "format") meta.format = parseInt(value);
        else if (name == "record_length") meta.recordLength = parseInt(value);
        else if (name == "prefix") meta.prefix = text;
        else if (name == "keys") meta.keys = text;
        else if (name == "salt") meta.salt.assign(value.begin(), value.end());
        else if (name == "verifier") meta.verifier.assign(value.begin(), value.end());
        else if (name == "kdf_ops") meta.cost.ops = static_cast<std::uint64_t>(parseInt(value));
        else if (name == "kdf_mem") meta.cost.memBytes = static_cast<std::uint64_t>(parseInt(value));
        else if (name == "key_id") meta.fileKeyId = static_cast<std::uint64_t>(parseInt(value));
    }
    // The server plans a prepared statement again for each run while it judges that the values
    // may call for another plan; it does so for every seek of a walk, a fifth of the server's
    // time in it. Each statement here finds its rows through an index whatever the values, so
    // the one plan made for any values serves every run.
    if (failed(conn_->script("LISTEN " + pg::Connection::quoteName(link_->channel) +
                             "; SET plan_cache_mode = force_generic_plan"))) {
        close();
        return STORAGE_ERROR;
    }
    looked_ = false;
    return OK;
}

int PgEngine::openCompanion(Engine& hostEngine, std::string& prefix, std::int64_t& recordLength, std::string& keys) {
    auto& host = static_cast<PgEngine&>(hostEngine);
    link_ = host.link_;
    conn_ = &link_->conn;
    pg::Params p;
    p.text(schema::metaName(layout_, "prefix"))
        .text(schema::metaName(layout_, "record_length"))
        .text(schema::metaName(layout_, "keys"));
    pg::Result r = run("SELECT name, value FROM " + meta_ + " WHERE name IN ($1, $2, $3)", p);
    if (failed(r)) return STORAGE_ERROR;
    recordLength = -1;
    for (int i = 0; i < r.rows(); ++i) {
        const std::string name = r.text(i, 0);
        const auto value = r.bytes(i, 1);
        if (name == p.values[0]) prefix.assign(reinterpret_cast<const char*>(value.data()), value.size());
        else if (name == p.values[1]) recordLength = parseInt(value);
        else keys.assign(reinterpret_cast<const char*>(value.data()), value.size());
    }
    seenNotifications_ = link_->conn.notifications();
    looked_ = false;
    return OK;
}

void PgEngine::close() {
    // A companion's locks are let go with the connection it shares, when the host closes.
    if (link_ && link_.use_count() > 1) {
        for (std::int64_t pos : locked_) unlock(pos);
    }
    locked_.clear();
    pending_.clear();
    dropBulk();
    link_.reset();
    started_.reset();
    conn_ = nullptr;
    looked_ = false;
}

void PgEngine::forgetStatements() {
    if (conn_) conn_->forgetPrepared();
}

int PgEngine::probeIndexes() {
    // Each key's index as the file's create makes it: of its name, unique or not, on its
    // column (and the position) and leaving out what the key leaves out. The server prints a
    // definition in its own words, the column names folded to lower case.
    pg::Params p;
    p.text(env_.storage().schema).text(pg_layout::tableName(layout_, schema::recordsTable(layout_)));
    pg::Result r =
        run("SELECT i.relname, x.indisunique, substring(pg_get_indexdef(x.indexrelid) from ' USING .*$') FROM pg_index "
            "x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON "
            "n.oid = t.relnamespace WHERE n.nspname = $1 AND t.relname = $2",
            p);
    if (failed(r)) return STORAGE_ERROR;
    std::unordered_map<std::string, std::pair<bool, std::string>> present;
    for (int i = 0; i < r.rows(); ++i) present[r.text(i, 0)] = {r.boolean(i, 1), r.text(i, 2)};
    for (const KeyDesc& k : layout_.keys) {
        auto found = present.find(pg_layout::tableName(layout_, schema::indexName(layout_, k)));
        std::string c = schema::keyColumn(k);
        for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const std::string made = " USING btree (" + c + (k.unique ? "" : ", pos") + ")" +
                                 (k.leaveOutEmpty ? " WHERE (" + c + " IS NOT NULL)" : "");
        if (found == present.end() || found->second.first != k.unique || found->second.second != made)
            return KEYS_MUST_BE_REBUILT;
    }
    return OK;
}

// A new server process plans its first statement on a table about three times as slowly as the
// next: it reads the descriptions of the table, its indexes and their operators first (about a
// millisecond). A seek on the file's first key of each kind (number, text), for no rows, has
// it read them while the program opens its other files and derives the key, so the first walk
// or look-up of the file does not wait for them.
void PgEngine::warmUp() {
    std::string sql;
    for (const bool text : {false, true})
        for (int key = 0; key < static_cast<int>(layout_.keys.size()); ++key) {
            if (keyIsText(key) != text) continue;
            const std::string c = keyColumn(key);
            sql += "SELECT pos, " + c + ", body FROM " + records_ + " WHERE " + c + " IS NOT NULL AND (" + c +
                   ", pos) >= (" + (text ? "''::bytea" : "0::int8") + ", 0::int8) ORDER BY " + c + ", pos LIMIT 0;";
            break;
        }
    if (sql.empty()) sql = "SELECT pos, body FROM " + records_ + " WHERE pos >= 0::int8 ORDER BY pos LIMIT 0";
    if (conn_) conn_->sendUnanswered(sql);
}

bool PgEngine::changedSinceLastLook(bool& failedLook) {
    failedLook = false;
    if (!conn_ || !conn_->look()) {
        failText_ = conn_ ? conn_->message() : "not connected";
        failedLook = true;
        return false;
    }
    const std::uint64_t now = conn_->notifications();
    const bool changed = !looked_ || now != seenNotifications_;
    // A batch asked for ahead may have been made before the other station's commit.
    if (changed) conn_->dropAhead();
    looked_ = true;
    seenNotifications_ = now;
    return changed;
}

bool PgEngine::awaitChange(int ms, bool& failedWait) {
    failedWait = false;
    if (!conn_) return failText_ = "not connected", failedWait = true, false;
    if (!conn_->waitForNotification(ms)) {
        failText_ = conn_->message();
        return failedWait = true, false;
    }
    return conn_->notifications() != seenNotifications_;
}

bool PgEngine::begin() {
    if (failed(run("BEGIN"))) return false;
    link_->inTransaction = true;
    link_->wrote = false;
    return true;
}

bool PgEngine::commit() {
    // The notification goes out with the commit, to every station listening on the file.
    const std::string sql =
        link_->wrote ? "NOTIFY " + pg::Connection::quoteName(link_->channel) + "; COMMIT" : "COMMIT";
    failText_.clear();
    if (!conn_) return failText_ = "not connected", false;
    pg::Result r = conn_->script(sql);
    link_->inTransaction = false;
    link_->wrote = false;
    if (failed(r)) {
        run("ROLLBACK");
        for (std::int64_t pos : pending_) unlock(pos);
        pending_.clear();
        return false;
    }
    pending_.clear();
    return true;
}

void PgEngine::rollback() {
    if (!link_ || !link_->inTransaction) return;
    conn_->script("ROLLBACK");
    link_->inTransaction = false;
    link_->wrote = false;
    for (std::int64_t pos : pending_) unlock(pos);
    pending_.clear();
}

bool PgEngine::inTransaction() const { return link_ && link_->inTransaction; }

// The statement of a seek, with its parameters but the number of rows (the last one).
std::string PgEngine::seekSql(int key, Dir dir, const Bound& from, pg::Params& params) const {
    const std::string c = keyColumn(key);
    const bool forward = dir == Dir::Forward;
    // A unique key orders by its value alone, which its index gives as it is.
    const std::string order = keyIsUnique(key) && key != RECORD_ORDER ? (forward ? c : c + " DESC")
                                                                      : (forward ? c + ", pos" : c + " DESC, pos DESC");
    std::string sql = "SELECT pos, " + c + ", body FROM " + records_ + " WHERE " + c + " IS NOT NULL";
    params.clear();
    if (from.kind == Bound::Point) {
        params.keyValue(from.value).int8(from.pos);
        return sql + " AND (" + c + ", pos) " + (forward ? ">=" : "<=") + " ($1, $2) ORDER BY " + order + " LIMIT $3";
    }
    return sql + " ORDER BY " + order + " LIMIT $1";
}

// The batch after a full one, from the row after its last, sent before the rows are taken out
// of the answer: the server makes it meanwhile and does not wait on the copy.
void PgEngine::readAhead(int key, Dir dir, const pg::Result& batch, int then) {
    // A dropped batch made the next call wait for it: once one was, only a long walk (a
    // report's, not a browse's that goes back and forth) is read ahead.
    constexpr int LONG_WALK = 256;
    if (then <= 0 || (conn_->aheadWasted() && then < LONG_WALK)) return;
    const int last = batch.rows() - 1;
    aheadFrom_.kind = Bound::Point;
    batch.keyValue(last, 1, keyIsText(key), aheadFrom_.value);
    aheadFrom_.pos = batch.int64(last, 0) + (dir == Dir::Forward ? 1 : -1);
    const std::string sql = seekSql(key, dir, aheadFrom_, aheadParams_);
    aheadParams_.int8(then);
    conn_->sendAhead(sql, aheadParams_);
}

// The rows are all here once the result is, so none is told arrived: the worker is handed them
// whole after the next batch is asked for, and the server starts on it before the wake (woken
// halfway through the copy, the worker made the whole walk a third slower).
bool PgEngine::seek(int key, Dir dir, const Bound& from, int want, int then, std::vector<Row>& rows,
                    std::size_t& count, const RowsArrived& /*arrived*/) {
    count = 0;
    if (from.kind == Bound::End && dir == Dir::Forward) return true;
    if (from.kind == Bound::Start && dir == Dir::Back) return true;
    const std::string sql = seekSql(key, dir, from, params_);
    params_.int8(want);
    pg::Result r = run(sql, params_);
    if (failed(r)) return false;
    const bool text = keyIsText(key);
    const int n = r.rows();
    if (n == want) readAhead(key, dir, r, then);
    if (rows.size() < static_cast<std::size_t>(n)) rows.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Row& row = rows[count++];
        row.pos = r.int64(i, 0);
        r.keyValue(i, 1, text, row.key);
        auto body = r.bytes(i, 2);
        row.body.assign(body.begin(), body.end());
    }
    return true;
}

Found PgEngine::rowAt(std::int64_t pos, std::vector<unsigned char>& body) {
    params_.clear();
    params_.int8(pos);
    pg::Result r = run("SELECT body FROM " + records_ + " WHERE pos = $1", params_);
    if (failed(r)) return Found::Failed;
    if (r.rows() == 0) return Found::No;
    auto sealed = r.bytes(0, 0);
    body.assign(sealed.begin(), sealed.end());
    return Found::Yes;
}

Found PgEngine::findEqual(int key, const KeyValue& value, std::int64_t& pos, std::vector<unsigned char>& body) {
    params_.clear();
    params_.keyValue(value);
    const std::string c = keyColumn(key);
    pg::Result r = run("SELECT pos, body FROM " + records_ + " WHERE " + c + " = $1 ORDER BY pos LIMIT 1", params_);
    if (failed(r)) return Found::Failed;
    if (r.rows() == 0) return Found::No;
    pos = r.int64(0, 0);
    auto sealed = r.bytes(0, 1);
    body.assign(sealed.begin(), sealed.end());
    return Found::Yes;
}

Found PgEngine::findOther(int key, const KeyValue& value, std::int64_t notPos) {
    params_.clear();
    params_.keyValue(value).int8(notPos);
    const std::string c = keyColumn(key);
    pg::Result r = run("SELECT 1 FROM " + records_ + " WHERE " + c + " = $1 AND pos <> $2 LIMIT 1", params_);
    if (failed(r)) return Found::Failed;
    return r.rows() ? Found::Yes : Found::No;
}

bool PgEngine::count(std::int64_t& n) {
    pg::Result r = run("SELECT count(*) FROM " + records_);
    if (failed(r)) return false;
    n = r.int64(0, 0);
    return true;
}

bool PgEngine::everyRow(const RowVisit& visit) {
    std::string sql = "SELECT pos, body";
    for (const KeyDesc& k : layout_.keys) sql += ", " + schema::keyColumn(k);
    sql += " FROM " + records_ + " WHERE pos > $1 ORDER BY pos LIMIT 2000";
    std::vector<KeyValue> keys(layout_.keys.size());
    std::int64_t after = 0;
    for (;;) {
        params_.clear();
        params_.int8(after);
        pg::Result r = run(sql, params_);
        if (failed(r)) return false;
        for (int i = 0; i < r.rows(); ++i) {
            for (std::size_t k = 0; k < keys.size(); ++k)
                r.keyValue(i, static_cast<int>(k) + 2, keyIsText(static_cast<int>(k)), keys[k]);
            after = r.int64(i, 0);
            if (!visit(after, r.bytes(i, 1), keys)) return true;
        }
        if (r.rows() < 2000) return true;
    }
}

// The highest position the file ever gave, in a statement on its positions row: the mark
// kept there, or a record's own if one was put above it (a copy at its positions).
std::string PgEngine::highestPosition() const {
    return "greatest(last, (SELECT coalesce(max(pos), 0) FROM " + records_ + "))";
}

bool PgEngine::nextPosition(std::int64_t& pos) {
    // The row lock taken here orders the adds of several stations; a rolled back add gives
    // its position back, as the SQLite engine's do.
    params_.clear();
    params_.text(schema::recordsTable(layout_));
    pg::Result r = run(
        "UPDATE " + positions_ + " SET last = " + highestPosition() + " + 1 WHERE name = $1 RETURNING last", params_);
    if (failed(r)) return false;
    if (r.rows() == 0) {
        failText_ = "the positions of " + std::string(layout_.fileName) + " are missing";
        return false;
    }
    pos = r.int64(0, 0);
    return true;
}

bool PgEngine::lastPosition(std::int64_t& last) {
    params_.clear();
    params_.text(schema::recordsTable(layout_));
    pg::Result r = run("SELECT " + highestPosition() + " FROM " + positions_ + " WHERE name = $1", params_);
    if (failed(r)) return false;
    if (r.rows() == 0) return failText_ = "the positions of " + std::string(layout_.fileName) + " are missing", false;
    last = r.int64(0, 0);
    return true;
}

bool PgEngine::keepAbove(std::int64_t last) {
    params_.clear();
    params_.text(schema::recordsTable(layout_)).int8(last);
    return !failed(run("UPDATE " + positions_ + " SET last = greatest(last, $2) WHERE name = $1", params_));
}

Written PgEngine::insert(std::int64_t pos, const std::vector<KeyValue>& keys, std::span<const unsigned char> sealed) {
    if (bulkIntoEmpty_) return addToBulk(pos, keys, sealed) ? Written::Done : Written::Failed;
    std::string sql = "INSERT INTO " + records_ + "(pos, body";
    std::string values = "$1, $2";
    for (std::size_t i = 0; i < layout_.keys.size(); ++i) {
        sql += ", " + schema::keyColumn(layout_.keys[i]);
        values += ", $" + std::to_string(i + 3);
    }
    params_.clear();
    params_.int8(pos).bytes(sealed);
    for (const KeyValue& k : keys) params_.keyValue(k);
    // A clash refuses the row without ending the transaction, as a statement of SQLite's does.
    pg::Result r = run(sql + ") VALUES(" + values + ") ON CONFLICT DO NOTHING RETURNING pos", params_);
    if (failed(r)) return Written::Failed;
    if (r.rows() == 0) return Written::Duplicate;
    link_->wrote = true;
    return Written::Done;
}

Found PgEngine::keysAt(std::int64_t pos, const std::vector<KeyValue>& like, std::vector<KeyValue>& stored) {
    std::string sql = "SELECT pos";
    for (const KeyDesc& k : layout_.keys) sql += ", " + schema::keyColumn(k);
    params_.clear();
    params_.int8(pos);
    pg::Result r = run(sql + " FROM " + records_ + " WHERE pos = $1", params_);
    if (failed(r)) return Found::Failed;
    if (r.rows() == 0) return Found::No;
    stored.resize(layout_.keys.size());
    for (std::size_t i = 0; i < layout_.keys.size(); ++i)
        r.keyValue(0, static_cast<int>(i) + 1, like[i].text, stored[i]);
    return Found::Yes;
}

Written PgEngine::update(std::int64_t pos, std::uint32_t changed, const std::vector<KeyValue>& keys,
                         std::span<const unsigned char> sealed) {
    std::string sql = "UPDATE " + records_ + " SET body = $2";
    params_.clear();
    params_.int8(pos).bytes(sealed);
    int n = 2;
    for (std::size_t i = 0; i < layout_.keys.size(); ++i)
        if (changed & (1u << i)) {
            sql += ", " + schema::keyColumn(layout_.keys[i]) + " = $" + std::to_string(++n);
            params_.keyValue(keys[i]);
        }
    pg::Result r = run(sql + " WHERE pos = $1", params_);
    if (r.ok()) {
        link_->wrote = true;
        return Written::Done;
    }
    const bool clash = r.sqlState() == UNIQUE_VIOLATION;
    failed(r);
    return clash ? Written::Duplicate : Written::Failed;
}

Found PgEngine::remove(std::int64_t pos) {
    params_.clear();
    params_.int8(pos);
    pg::Result r = run("WITH h AS (DELETE FROM " + holds_ + " WHERE pos = $1) DELETE FROM " + records_ +
                           " WHERE pos = $1 RETURNING pos",
                       params_);
    if (failed(r)) return Found::Failed;
    if (r.rows() == 0) return Found::No;
    link_->wrote = true;
    return Found::Yes;
}

// --- creating

int PgEngine::create(FileEnv& env, const FileLayout& layout, const NewFileMeta& meta, std::string& text) {
    const Storage& s = env.storage();
    pg::Connection conn;
    if (!conn.connect(s.connection, "zoradmin")) return text = conn.message(), STORAGE_ERROR;
    auto check = [&](const pg::Result& r) {
        if (r.ok()) return true;
        text = r.message().empty() ? conn.message() : r.message();
        return false;
    };
    if (!check(conn.script("CREATE SCHEMA IF NOT EXISTS " + pg::Connection::quoteName(s.schema)))) return STORAGE_ERROR;
    if (!check(conn.script("BEGIN"))) return STORAGE_ERROR;
    std::string sql = "CREATE TABLE " + table(s, layout, "meta") +
                      "(name text PRIMARY KEY, value bytea NOT NULL);"
                      "CREATE TABLE " +
                      table(s, layout, "positions") + "(name text PRIMARY KEY, last bigint NOT NULL)";
    auto tablesOf = [&](const FileLayout& of) {
        sql += ";" + pg_layout::createRecordTablesSql(s, of);
        for (const KeyDesc& key : of.keys) sql += ";" + pg_layout::createIndexSql(s, of, key);
    };
    tablesOf(layout);
    for (const FileLayout* companion : layout.companions) tablesOf(*companion);
    pg::Result made = conn.script(sql);
    if (!made.ok()) {
        const bool exists = made.sqlState() == "42P07";  // duplicate_table
        check(made);
        conn.script("ROLLBACK");
        if (exists) return text = s.schema + "." + std::string(layout.fileName), FILE_EXISTS;
        return STORAGE_ERROR;
    }
    const std::string put = "INSERT INTO " + table(s, layout, "meta") + "(name, value) VALUES($1, $2)";
    const std::string position = "INSERT INTO " + table(s, layout, "positions") + "(name, last) VALUES($1, 0)";
    bool good = true;
    auto row = [&](const std::string& name, std::span<const unsigned char> value) {
        pg::Params p;
        p.text(name).bytes(value);
        good = good && check(conn.run(put, p));
    };
    auto number = [&](const std::string& name, std::int64_t value) {
        const std::string digits = asText(value);
        row(name, asBytes(digits));
    };
    number("format", schema::FORMAT_VERSION);
    row("prefix", asBytes(layout.prefix));
    number("record_length", layout.recordLength);
    const std::string keys = schema::keyDeclarations(layout);
    row("keys", asBytes(keys));
    row("salt", meta.salt);
    row("verifier", meta.verifier);
    number("kdf_ops", static_cast<std::int64_t>(meta.cost.ops));
    number("kdf_mem", static_cast<std::int64_t>(meta.cost.memBytes));
    number("key_id", static_cast<std::int64_t>(meta.fileKeyId));
    auto positionRow = [&](const FileLayout& of) {
        pg::Params p;
        p.text(schema::recordsTable(of));
        good = good && check(conn.run(position, p));
    };
    positionRow(layout);
    for (const FileLayout* companion : layout.companions) {
        row(schema::metaName(*companion, "prefix"), asBytes(companion->prefix));
        number(schema::metaName(*companion, "record_length"), companion->recordLength);
        const std::string companionKeys = schema::keyDeclarations(*companion);
        row(schema::metaName(*companion, "keys"), asBytes(companionKeys));
        positionRow(*companion);
    }
    if (!good || !check(conn.script("COMMIT"))) {
        conn.script("ROLLBACK");
        return STORAGE_ERROR;
    }
    return OK;
}

}  // namespace zor::files
