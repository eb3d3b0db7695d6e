#pragma once
// Thin owners of an SQLite connection and its prepared statements. Failures come back as
// SQLite result codes; the file layer turns them into its own error codes.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zor::files {

// Bytes of a data file SQLite reads through a memory map: the file and a quarter more (at
// least 16 MB) for what it grows by while open. Mapped pages are the page cache's, so reading
// a large file costs no copies into SQLite's own cache; pages past the map (and every page
// where the system cannot map) are read as before.
constexpr std::int64_t mapSize(std::uintmax_t fileBytes) {
    const auto bytes = static_cast<std::int64_t>(fileBytes == static_cast<std::uintmax_t>(-1) ? 0 : fileBytes);
    return bytes + std::max<std::int64_t>(bytes / 4, std::int64_t{16} << 20);
}

class Stmt {
public:
    Stmt() = default;
    ~Stmt();
    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&& other) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    int prepare(sqlite3* db, std::string_view sql);
    bool ready() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    void bindInt(int index, std::int64_t value);
    void bindBlob(int index, std::span<const unsigned char> bytes);  // copied by SQLite
    void bindText(int index, std::string_view text);
    void bindNull(int index);

    int step();    // SQLITE_ROW, SQLITE_DONE or an error
    void reset();  // also clears the bindings

    bool isNull(int column) const;
    std::int64_t columnInt(int column) const;
    std::span<const unsigned char> columnBlob(int column) const;
    std::string columnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a scope ends, so that no read stays open between calls.
class StmtScope {
public:
    explicit StmtScope(Stmt& stmt) : stmt_(stmt) {}
    ~StmtScope() { stmt_.reset(); }
    StmtScope(const StmtScope&) = delete;
    StmtScope& operator=(const StmtScope&) = delete;

private:
    Stmt& stmt_;
};

class Db {
public:
    Db() = default;
    ~Db();
    Db(Db&& other) noexcept;
    Db& operator=(Db&& other) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // ReadOnly: no write through this connection. Immutable: read only, and the file is taken
    // to change under no one (no lock, no -shm or -wal file is made): for a file in a
    // directory this program may not write.
    enum class Access { ReadWrite, ReadOnly, Immutable };
    int open(const std::string& path, bool create, Access access = Access::ReadWrite);
    // Uses another Db's connection without owning it: close() only lets go of it.
    void borrow(sqlite3* db);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* get() const { return db_; }

    int exec(const std::string& sql);
    std::string message() const;
    std::int64_t lastInsertRowid() const;
    int changes() const;
    void setBusyTimeout(int milliseconds);

private:
    sqlite3* db_ = nullptr;
    bool owned_ = true;
};

}  // namespace zor::files
