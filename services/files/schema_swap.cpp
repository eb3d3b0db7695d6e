/*
 * Replaces all tables of an installation on a PostgreSQL server by way of a second, marked schema
 * and one renaming transaction. The calls go in order: lock(), then workLeft() and removeWork()
 * for remains of an earlier run, start(), noteBeforeCopy() for each file before its copy, and
 * swap(). They share one connection, which carries the advisory lock, and the fingerprints in
 * noted_, which swap() compares with the tables once it has locked them.
 */
#include "services/files/schema_swap.hpp"

#include <sodium.h>

#include "services/files/errors.hpp"
#include "services/files/pg_engine.hpp"
#include "services/files/pg_handle.hpp"
#include "services/files/pg_layout.hpp"
#include "services/files/pg_others.hpp"
#include "services/files/schema.hpp"

namespace zor::files {
namespace {

constexpr const char* UNDEFINED_TABLE = "42P01";
constexpr const char* LOCK_NOT_AVAILABLE = "55P03";
constexpr std::size_t LONGEST_NAME = 63;
constexpr const char* WORK_SUFFIX = "_rekey";

// PostgreSQL cuts identifiers at 63 bytes, so the schema's name is shortened to leave the suffix
// whole: of a name of 60 bytes the first 57 stay, and "_rekey" makes 63 again.
std::string workSchemaOf(const std::string& schema) {
    const std::size_t room = LONGEST_NAME - std::string_view(WORK_SUFFIX).size();
    return schema.substr(0, room) + WORK_SUFFIX;
}

// Only a schema carrying this mark is ever dropped as left-over work: the name alone could
// be another installation's.
std::string workMark(const std::string& schema) { return "zor rekey work of " + schema; }

// Turns the schema's name into the number an advisory lock needs, the same in each program that
// asks. The shift by one drops the lowest bit and keeps the result from being negative.
std::int64_t replacementLock(const std::string& schema) {
    unsigned char out[8];
    const std::string what = "rekey\n" + schema;
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(what.data()), what.size(), nullptr, 0);
    std::uint64_t v = 0;
    for (unsigned char b : out) v = (v << 8) | b;
    return static_cast<std::int64_t>(v >> 1);
}

std::string q(const std::string& name) { return pg::Connection::quoteName(name); }

}  // namespace

SchemaSwap::SchemaSwap(const Storage& installation, std::vector<const FileLayout*> files)
    : installation_(installation), work_(installation), files_(std::move(files)) {
    work_.schema = workSchemaOf(installation.schema);
}

// Defined here because the header only declares pg::Connection, and unique_ptr needs the whole
// type to delete it.
SchemaSwap::~SchemaSwap() = default;

int SchemaSwap::fail(std::string& text) {
    text = conn_ ? conn_->message() : "not connected";
    return STORAGE_ERROR;
}

// The lock belongs to the server session, so it lasts as long as conn_ stays connected and needs
// no unlock.
int SchemaSwap::lock(std::string& text) {
    conn_ = std::make_unique<pg::Connection>();
    if (!conn_->connect(installation_.connection, "zoradmin")) return fail(text);
    // A moment's wait: the server takes a moment to see that a killed rekey's connection went.
    if (pg::Result r = conn_->script("SET lock_timeout = '5s'"); !r.ok()) return text = r.message(), STORAGE_ERROR;
    pg::Params p;
    p.int8(replacementLock(installation_.schema));
    pg::Result r = conn_->run("SELECT pg_advisory_lock($1)", p);
    if (r.ok()) return OK;
    if (r.sqlState() == LOCK_NOT_AVAILABLE)
        return text = "another zoradmin rekey of these files is running", EXCLUSIVE_ACCESS;
    return text = r.message(), STORAGE_ERROR;
}

// False means either no left-over work or a failed query; code tells which.
bool SchemaSwap::workLeft(std::string& text, int& code) {
    pg::Params p;
    p.text(work_.schema).text(workMark(installation_.schema));
    pg::Result r =
        conn_->run("SELECT 1 FROM pg_namespace WHERE nspname = $1 AND obj_description(oid, 'pg_namespace') = $2", p);
    if (!r.ok()) {
        text = r.message();
        code = STORAGE_ERROR;
        return false;
    }
    code = OK;
    return r.rows() > 0;
}

// Drops by name without looking at the mark, so workLeft() must have said yes first.
int SchemaSwap::removeWork(std::string& text) {
    pg::Result r = conn_->script("DROP SCHEMA IF EXISTS " + q(work_.schema) + " CASCADE");
    if (!r.ok()) return text = r.message(), STORAGE_ERROR;
    return OK;
}

int SchemaSwap::othersConnected(std::string& text) {
    std::vector<std::string> names;
    for (const FileLayout* file : files_) names.push_back(PgEngine::applicationName(installation_, *file));
    return pg::othersOpen(*conn_, names, text);
}

int SchemaSwap::start(std::string& text) {
    if (int code = othersConnected(text); code != OK) return code;
    pg::Params p;
    p.text(work_.schema);
    pg::Result there = conn_->run("SELECT 1 FROM pg_namespace WHERE nspname = $1", p);
    if (!there.ok()) return text = there.message(), STORAGE_ERROR;
    // Left-over work of this installation is refused here as well, so it has to be removed before
    // start().
    if (there.rows() > 0) return text = "schema " + work_.schema, FILE_EXISTS;
    // Schema and mark are made in one transaction: a stop between the two would leave a schema
    // that workLeft() does not recognize.
    pg::Result made = conn_->script("BEGIN; CREATE SCHEMA " + q(work_.schema) + "; COMMENT ON SCHEMA " +
                                    q(work_.schema) + " IS '" + workMark(installation_.schema) + "'; COMMIT");
    if (!made.ok()) {
        text = made.message();
        conn_->script("ROLLBACK");
        return STORAGE_ERROR;
    }
    return OK;
}

// Gives one part for the file and one for each companion: the row count, a colon and a sum of
// 64-bit pieces of the row hashes. The sum does not depend on the order of the rows, and numeric
// keeps it from overflowing. An empty table gives "0:0;".
int SchemaSwap::fingerprint(const std::string& schema, const FileLayout& file, std::string& out, std::string& text) {
    Storage at = installation_;
    at.schema = schema;
    out.clear();
    std::vector<const FileLayout*> layouts{&file};
    layouts.insert(layouts.end(), file.companions.begin(), file.companions.end());
    for (const FileLayout* t : layouts) {
        // Every row's position and sealed body: a write of any station changes the body it
        // writes (a new nonce), an add or a delete the count.
        pg::Result r = conn_->script(
            "SELECT count(*)::text || ':' || coalesce(sum(('x' || substr(encode(sha256(int8send(pos) || body), 'hex'), "
            "1, 16))::bit(64)"
            "::bigint::numeric), 0)::text FROM " +
            pg_layout::table(at, *t, schema::recordsTable(*t)));
        if (!r.ok() && r.sqlState() == UNDEFINED_TABLE) {
            out += "none;";
            continue;
        }
        if (!r.ok()) return text = r.message(), STORAGE_ERROR;
        out += r.text(0, 0) + ";";
    }
    return OK;
}

int SchemaSwap::noteBeforeCopy(const FileLayout& file, std::string& text) {
    return fingerprint(installation_.schema, file, noted_[std::string(file.fileName)], text);
}

int SchemaSwap::swap(std::string& text) {
    outcomeUnknown_ = false;
    // A first look without the locks: a station in the middle of a transaction would wait
    // for them, and then for us.
    if (int code = othersConnected(text); code != OK) return code;
    int code = STORAGE_ERROR;
    // Keeps the server's words for the caller. A lock time-out is reported as EXCLUSIVE_ACCESS
    // with no text, since it means that somebody is using the tables.
    auto step = [&](const pg::Result& r) {
        if (r.ok()) return true;
        text = r.message().empty() ? conn_->message() : r.message();
        if (r.sqlState() == LOCK_NOT_AVAILABLE) text.clear(), code = EXCLUSIVE_ACCESS;
        return false;
    };
    const std::string old = q(installation_.schema), work = q(work_.schema);
    pg::Params p;
    p.text(installation_.schema);
    bool good = step(conn_->script("BEGIN; SET LOCAL lock_timeout = '10s'"));
    pg::Result tables;
    if (good)
        good = step(
            tables = conn_->run("SELECT quote_ident(schemaname) || '.' || quote_ident(tablename) FROM pg_tables WHERE "
                                "schemaname = $1",
                                p));
    // With no tables the statement would have no names and be a syntax error.
    if (good && tables.rows() > 0) {
        std::string lockAll = "LOCK TABLE ";
        for (int i = 0; i < tables.rows(); ++i) lockAll += (i ? ", " : "") + tables.text(i, 0);
        good = step(conn_->script(lockAll + " IN ACCESS EXCLUSIVE MODE"));
    }
    // With the locks held a station that opens a file waits; one that opened before is seen.
    if (good) {
        code = othersConnected(text);
        good = code == OK;
        // othersConnected() left OK in code; without this a later failing step would return OK.
        if (good) code = STORAGE_ERROR;
    }
    for (const FileLayout* file : files_) {
        if (!good) break;
        std::string now;
        good = fingerprint(installation_.schema, *file, now, text) == OK;
        if (!good) break;
        // A file that was never noted has an empty entry here, which equals no fingerprint, so the
        // swap is refused.
        if (now != noted_[std::string(file->fileName)]) {
            text = std::string(file->fileName) + " changed while it was copied";
            code = EXCLUSIVE_ACCESS;
            good = false;
        }
    }
    // The old schema must go before the work schema can take its name. The comment is cleared so
    // that the installation's schema does not go on carrying the work mark.
    if (good)
        good = step(conn_->script("DROP SCHEMA " + old + " CASCADE; ALTER SCHEMA " + work + " RENAME TO " + old +
                                  "; COMMENT ON SCHEMA " + old + " IS NULL"));
    if (!good) {
        conn_->script("ROLLBACK");
        return code;
    }
    pg::Result committed = conn_->script("COMMIT");
    if (!committed.ok()) {
        // When the connection goes during COMMIT, the server may have finished it without the
        // answer arriving, so neither outcome can be assumed.
        outcomeUnknown_ = conn_->lost();
        text = committed.message().empty() ? conn_->message() : committed.message();
        return STORAGE_ERROR;
    }
    return OK;
}

}  // namespace zor::files
