/*
 * Wraps SQLite's C calls so that destructors release connections and statements, and moves hand
 * them over without a second release. A Stmt is prepared on a connection, bound (indexes from 1),
 * stepped, read (columns from 0) and reset for the next use. Closing uses sqlite3_close_v2, so a
 * connection closed before its statements lingers until the last of them is finalized.
 */
#include "services/files/sqlite_handle.hpp"

#include <sqlite3.h>

#include <utility>

namespace zor::files {

Stmt::~Stmt() { sqlite3_finalize(stmt_); }

Stmt::Stmt(Stmt&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

Stmt& Stmt::operator=(Stmt&& other) noexcept {
    // Without this test a self-assignment would finalize the very statement it is meant to keep.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

// Drops the old statement first, so after a failure ready() is false. The length is passed because
// a string_view need not end in NUL.
int Stmt::prepare(sqlite3* db, std::string_view sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

void Stmt::bindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void Stmt::bindBlob(int index, std::span<const unsigned char> bytes) {
    sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void Stmt::bindText(int index, std::string_view text) {
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Stmt::bindNull(int index) { sqlite3_bind_null(stmt_, index); }

int Stmt::step() { return sqlite3_step(stmt_); }

void Stmt::reset() {
    // sqlite3_reset accepts null but sqlite3_clear_bindings does not, and a StmtScope may end on a
    // statement that was never prepared.
    if (stmt_ == nullptr) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Stmt::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Stmt::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

// The span points into SQLite's memory and is valid only until the next step, reset or finalize.
// NULL gives an empty span.
std::span<const unsigned char> Stmt::columnBlob(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

std::string Stmt::columnText(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

Db::~Db() { close(); }

Db::Db(Db&& other) noexcept : db_(std::exchange(other.db_, nullptr)), owned_(other.owned_) {}

Db& Db::operator=(Db&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        owned_ = other.owned_;
    }
    return *this;
}

int Db::open(const std::string& path, bool create, Access access) {
    close();
    // EXRESCODE makes calls return extended codes, so a test for a primary code such as
    // SQLITE_BUSY must mask the low byte.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    flags |= access == Access::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (create && access == Access::ReadWrite) flags |= SQLITE_OPEN_CREATE;
    std::string name = path;
    if (access == Access::Immutable) {
        // A URI, so that the path's own '?', '#' and '%' are not read as its parts.
        name = "file:";
        // For example, "a?b" becomes "a%3Fb".
        for (char c : path) {
            if (c == '?' || c == '#' || c == '%') {
                static const char hex[] = "0123456789ABCDEF";
                const auto b = static_cast<unsigned char>(c);
                name += '%';
                name += hex[b >> 4];
                name += hex[b & 15];
            } else {
                name += c;
            }
        }
        name += "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    return rc;
}

void Db::borrow(sqlite3* db) {
    close();
    db_ = db;
    owned_ = false;
}

void Db::close() {
    if (db_ != nullptr && owned_) sqlite3_close_v2(db_);
    db_ = nullptr;
    // Ends any borrowing, so that a connection opened next is owned and gets closed.
    owned_ = true;
}

int Db::exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

std::string Db::message() const { return db_ ? sqlite3_errmsg(db_) : "no connection"; }

std::int64_t Db::lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

int Db::changes() const { return sqlite3_changes(db_); }

void Db::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

}  // namespace zor::files
