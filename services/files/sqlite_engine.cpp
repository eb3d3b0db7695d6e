// The SQLite engine: opening a file, the file's version, transactions, reads and writes.
#include "services/files/sqlite_engine.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "services/files/schema.hpp"

namespace zor::files {
namespace {

// The low byte is the primary result code. Masking catches the extended forms too:
// SQLITE_BUSY_RECOVERY is 261, and 261 & 0xFF is 5, SQLITE_BUSY.
bool isUnreadable(int rc) { return (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT; }
bool isHeld(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }
// Compares the whole extended code, because the primary code SQLITE_CONSTRAINT also covers
// failures such as NOT NULL, which are not duplicates.
bool isUniqueClash(int rc) { return rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY; }

// One try of an open waits this long for a file that another program holds; DataFile::open
// tries again until the lock time-out, asking the program in between.
constexpr int OPEN_TRY_MS = 250;

// How a program that writes nothing opens a file it may not write: read only, and when the
// directory takes no -shm file either, as a file that does not change while it reads (a
// -wal file left there means changes not yet in the file itself: those are read through it).
Db::Access accessFor(const FileEnv& env, const std::filesystem::path& file) {
    if (!env.readsOnly()) return Db::Access::ReadWrite;
    // A bare file name has an empty parent path; the directory to test is then the current one.
    const auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (::access(file.c_str(), W_OK) == 0 && ::access(dir.c_str(), W_OK) == 0) return Db::Access::ReadWrite;
    std::error_code ec;
    const auto wal = std::filesystem::path(file.string() + "-wal");
    if (std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0) return Db::Access::ReadOnly;
    return Db::Access::Immutable;
}

// A file the storage cannot read is one of ours, damaged, when its header still shows the
// database signature or this system's application id; anything else is a foreign file.
// clang-format off
int unreadableFileCode(const std::string& path) {
    // SQLite's header starts with a 16-byte signature, its closing zero byte included, and holds
    // the application id at offset 68, highest byte first. So 72 bytes are enough to judge by, and
    // a shorter or unopenable file counts as foreign. Either sign alone makes the file ours but
    // damaged.
    unsigned char header[72] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const std::size_t got = f ? std::fread(header, 1, sizeof header, f) : 0;
    if (f) std::fclose(f);
    if (got < sizeof header) return NOT_A_DATA_FILE;
    const bool signature = std::memcmp(header, "SQLite format 3", 16) == 0;
    const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                             (std::uint32_t{header[70]} << 8) | header[71];
    return signature || id == static_cast<std::uint32_t>(schema::APPLICATION_ID) ? DAMAGED_FILE : NOT_A_DATA_FILE;
}

}  // namespace

SqliteEngine::SqliteEngine(FileEnv& env, const FileLayout& layout)
    : env_(env), layout_(layout), recordsTable_(schema::recordsTable(layout)), holdsTable_(schema::holdsTable(layout)) {}

SqliteEngine::~SqliteEngine() { close(); }
// clang-format on

std::string SqliteEngine::path() const { return (env_.dataDir() / std::string(layout_.fileName)).string(); }

// failText_ comes first: it holds words saved before a close or a rollback could replace those of
// the connection.
std::string SqliteEngine::message() const {
    if (!failText_.empty()) return failText_;
    return db_.message();
}

// Prepares a statement on its first use and keeps it, so sql is ignored afterwards and one Stmt
// must always be given the same text. Clearing failText_ lets message() show the connection's own
// words if this call or the step after it fails.
bool SqliteEngine::prepared(Stmt& stmt, const std::string& sql) {
    failText_.clear();
    return stmt.ready() || stmt.prepare(db_.get(), sql) == SQLITE_OK;
}

// The time-out is multiplied into milliseconds and is at least one second: 0 gives 1000, 30 gives
// 30000.
void SqliteEngine::restoreBusyTimeout() { db_.setBusyTimeout(std::max(1, env_.lockTimeout()) * 1000); }

// Opens the connection, checks the application id, applies the settings, reads the file's own meta
// rows into meta and builds the SQL texts. Each failure after the connection opened closes it
// again, and words worth showing are copied to failText_ before that. heldElsewhere is set only
// when another program's lock stopped the first read, so that the caller can try again.
int SqliteEngine::open(StoredMeta& meta, bool& heldElsewhere) {
    failText_.clear();
    heldElsewhere = false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path(), ec)) return FILE_NOT_FOUND;
    const Db::Access access = accessFor(env_, path());
    if (db_.open(path(), false, access) != SQLITE_OK) return ACCESS_DENIED;
    db_.setBusyTimeout(OPEN_TRY_MS);

    // SQLite opens a file lazily, so this is the first statement that really reads it; a lock,
    // damage or a foreign format shows here.
    Stmt appId;
    int rc = appId.prepare(db_.get(), "PRAGMA application_id");
    if (rc == SQLITE_OK) rc = appId.step();
    if (isHeld(rc)) {
        // The statement is released first, as SQLite does not fully close a connection that still
        // has statements.
        appId = Stmt();
        db_.close();
        heldElsewhere = true;
        failText_ = "THE FILE IS HELD BY ANOTHER PROGRAM";
        return STORAGE_ERROR;
    }
    restoreBusyTimeout();
    if (isUnreadable(rc) || (rc == SQLITE_ROW && appId.columnInt(0) != schema::APPLICATION_ID)) {
        appId = Stmt();
        db_.close();
        // With the file unreadable to SQLite, the raw header decides between damaged and foreign.
        // A readable file with another application id is plainly some other program's database.
        return isUnreadable(rc) ? unreadableFileCode(path()) : NOT_A_DATA_FILE;
    }
    // Ends the read before the settings run, since the journal mode cannot be changed while a
    // statement is reading.
    appId = Stmt();
    // A file opened read only stays in the journal mode it has (WAL, as every file is made). A
    // station's save is a person's typed work: each commit is synced to the log before it
    // returns (bulk loads relax this and end with a checkpoint instead).
    const std::string settings =
        std::string(access == Db::Access::ReadWrite ? "PRAGMA journal_mode=WAL; " : "") +
        "PRAGMA synchronous=FULL; PRAGMA mmap_size=" + std::to_string(mapSize(std::filesystem::file_size(path(), ec)));
    // A failure of the first read that was neither a lock nor damage skips the settings and is
    // reported just below.
    if (rc == SQLITE_ROW) rc = db_.exec(settings);
    if (rc != SQLITE_OK) {
        const int code = isUnreadable(rc) ? DAMAGED_FILE : STORAGE_ERROR;
        if (code == STORAGE_ERROR) failText_ = db_.message();
        db_.close();
        return code;
    }

    Stmt read;
    // Names with a dot are a companion's rows, read by openCompanion(). A row that is missing
    // leaves its member of meta as the caller passed it.
    if (read.prepare(db_.get(), "SELECT name, value FROM meta WHERE name NOT LIKE '%.%'") != SQLITE_OK) {
        read = Stmt();
        db_.close();
        return DAMAGED_FILE;  // the application id says it is ours
    }
    while ((rc = read.step()) == SQLITE_ROW) {
        const std::string name = read.columnText(0);
        auto blob = read.columnBlob(1);
        if (name == "format") meta.format = read.columnInt(1);
        else if (name == "record_length") meta.recordLength = read.columnInt(1);
        else if (name == "prefix") meta.prefix = read.columnText(1);
        else if (name == "keys") meta.keys = read.columnText(1);
        else if (name == "salt") meta.salt.assign(blob.begin(), blob.end());
        else if (name == "verifier") meta.verifier.assign(blob.begin(), blob.end());
        else if (name == "kdf_ops") meta.cost.ops = static_cast<std::uint64_t>(read.columnInt(1));
        else if (name == "kdf_mem") meta.cost.memBytes = static_cast<std::uint64_t>(read.columnInt(1));
        else if (name == "key_id") meta.fileKeyId = static_cast<std::uint64_t>(read.columnInt(1));
    }
    read = Stmt();
    if (rc != SQLITE_DONE) {
        const int code = isUnreadable(rc) ? DAMAGED_FILE : STORAGE_ERROR;
        if (code == STORAGE_ERROR) failText_ = db_.message();
        db_.close();
        return code;
    }
    prepareSql();
    // The watch is attached at the first changedSinceLastLook(), not here.
    watchWanted_ = true;
    return OK;
}

// Uses the host's connection, so the host must be open already and must stay open while the
// companion is in use. Transactions are shared for the same reason: a begin() on one covers the
// tables of both. hostEngine has to be a SqliteEngine, as the cast does not check it.
int SqliteEngine::openCompanion(Engine& hostEngine, std::string& prefix, std::int64_t& recordLength,
                                std::string& keyDecl) {
    failText_.clear();
    auto& host = static_cast<SqliteEngine&>(hostEngine);
    db_.borrow(host.db_.get());
    Stmt read;
    int rc = read.prepare(db_.get(), "SELECT name, value FROM meta WHERE name IN (?1, ?2, ?3)");
    if (rc != SQLITE_OK) {
        failText_ = db_.message();
        db_.close();
        return STORAGE_ERROR;
    }
    const std::string names[] = {schema::metaName(layout_, "prefix"), schema::metaName(layout_, "record_length"),
                                 schema::metaName(layout_, "keys")};
    for (int i = 0; i < 3; ++i) read.bindText(i + 1, names[i]);
    // Stays -1 when the file has no such row. prefix and keyDecl have no such sign: they keep what
    // the caller passed in.
    recordLength = -1;
    while ((rc = read.step()) == SQLITE_ROW) {
        const std::string name = read.columnText(0);
        if (name == names[0]) prefix = read.columnText(1);
        else if (name == names[1]) recordLength = read.columnInt(1);
        else keyDecl = read.columnText(1);
    }
    read = Stmt();
    if (rc != SQLITE_DONE) {
        failText_ = db_.message();
        db_.close();
        return STORAGE_ERROR;
    }
    prepareSql();
    watchWanted_ = true;
    return OK;
}

// Statements and the watch go before the connection they depend on. It may be called again, or
// after a failed open; the destructor relies on that.
void SqliteEngine::close() {
    keys_.clear();
    updates_.clear();
    for (Stmt* s : {&sDataVersion_, &sByPos_, &sNextPos_, &sInsert_, &sKeysAt_, &sDelete_, &sHoldOf_, &sHoldTake_,
                    &sHoldClear_, &sReleaseMine_, &sReleaseOne_, &sCount_, &sBegin_, &sCommit_, &sRollback_})
        *s = Stmt();
    watch_.detach();
    watchWanted_ = false;
    db_.close();
    // No version seen yet, so the first one read after another open counts as a change.
    dataVersion_ = -1;
}

void SqliteEngine::forgetStatements() {
    prepareSql();
    // A rebuild takes the file out of WAL mode, which unmaps the shared memory the watch reads.
    watch_.detach();
    watchWanted_ = db_.isOpen();
}

// Writes the query texts for each key, plus a last slot for record order, where pos itself serves
// as the key. Nothing is prepared yet: clearing keys_ and updates_ drops the old statements, and
// each new one is prepared when first used. References from sqlFor() do not survive this call.
void SqliteEngine::prepareSql() {
    keys_.clear();
    keys_.resize(layout_.keys.size() + 1);
    for (std::size_t i = 0; i <= layout_.keys.size(); ++i) {
        KeySql& k = keys_[i];
        const bool recordOrder = i == layout_.keys.size();
        k.column = recordOrder ? "pos" : schema::keyColumn(layout_.keys[i]);
        k.text = !recordOrder && isTextField(layout_.fields[layout_.keys[i].field].type);
        // INDEXED BY makes the prepare fail when the index is missing, instead of quietly reading
        // and sorting the whole table. SQLite's index entries end with the row's pos, so the order
        // by key and then pos comes straight from the index.
        const std::string from =
            "SELECT pos, " + k.column + ", body FROM " + recordsTable_ +
            (recordOrder ? std::string() : " INDEXED BY " + schema::indexName(layout_, layout_.keys[i])) + " WHERE ";
        const std::string& c = k.column;
        // The test for NULL is also what lets SQLite use an index that leaves out empty values; in
        // the other queries the comparison with ?1 implies it.
        k.first = from + c + " IS NOT NULL ORDER BY " + c + ", pos LIMIT ?1";
        k.last = from + c + " IS NOT NULL ORDER BY " + c + " DESC, pos DESC LIMIT ?1";
        k.equalForward = from + c + " = ?1 AND pos >= ?2 ORDER BY pos LIMIT ?3";
        k.aboveForward = from + c + " > ?1 ORDER BY " + c + ", pos LIMIT ?2";
        k.equalBack = from + c + " = ?1 AND pos <= ?2 ORDER BY pos DESC LIMIT ?3";
        k.belowBack = from + c + " < ?1 ORDER BY " + c + " DESC, pos DESC LIMIT ?2";
        k.atOrAbove = from + c + " >= ?1 ORDER BY " + c + ", pos LIMIT ?2";
        k.atOrBelow = from + c + " <= ?1 ORDER BY " + c + " DESC, pos DESC LIMIT ?2";
        k.findEqual = "SELECT pos, body FROM " + recordsTable_ + " WHERE " + c + " = ?1 ORDER BY pos LIMIT 1";
        k.findOther = "SELECT 1 FROM " + recordsTable_ + " WHERE " + c + " = ?1 AND pos <> ?2 LIMIT 1";
    }
    updates_.clear();
}

SqliteEngine::KeySql& SqliteEngine::sqlFor(int key) {
    return keys_[key == RECORD_ORDER ? layout_.keys.size() : static_cast<std::size_t>(key)];
}

// The quick check of the keys: every index the layout declares is there as declared, and
// the first and last entries of each agree with their records.
int SqliteEngine::probeIndexes() {
    failText_.clear();
    std::unordered_map<std::string, std::string> present;
    {
        Stmt list;
        // Indexes that SQLite makes by itself have no SQL text and are left out.
        if (list.prepare(db_.get(), "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = '" +
                                        recordsTable_ + "' AND sql IS NOT NULL") != SQLITE_OK)
            return STORAGE_ERROR;
        int rc;
        while ((rc = list.step()) == SQLITE_ROW) present[list.columnText(0)] = list.columnText(1);
        if (rc != SQLITE_DONE) return KEYS_MUST_BE_REBUILT;
    }
    for (const KeyDesc& k : layout_.keys) {
        auto found = present.find(schema::indexName(layout_, k));
        if (found == present.end() || found->second != schema::createIndexSql(layout_, k)) return KEYS_MUST_BE_REBUILT;
        const std::string c = schema::keyColumn(k);
        for (const char* order : {"", " DESC"}) {
            Stmt probe;
            // Takes the 32 entries at one end of the index and counts those whose value differs
            // from the one in the record at the same pos. IS NOT, unlike <>, also counts a record
            // whose value is NULL. The two orders look at both ends, up to 64 entries a key.
            const std::string sql = "SELECT count(*) FROM (SELECT pos, " + c + " AS v FROM " + recordsTable_ +
                                    " INDEXED BY " + schema::indexName(layout_, k) + " WHERE " + c +
                                    " IS NOT NULL ORDER BY " + c + order + " LIMIT 32) AS i JOIN " + recordsTable_ +
                                    " AS r ON r.pos = i.pos WHERE r." + c + " IS NOT i.v";
            int rc = probe.prepare(db_.get(), sql);
            if (rc == SQLITE_OK) rc = probe.step();
            if (rc != SQLITE_ROW || probe.columnInt(0) != 0) return KEYS_MUST_BE_REBUILT;
        }
    }
    return OK;
}

bool SqliteEngine::changedSinceLastLook(bool& failed) {
    failed = false;
    if (watchWanted_) {
        watch_.attach(db_.get());
        watchWanted_ = false;
    }
    if (watch_.unchanged()) return false;
    watch_.remember();  // before asking, so that a commit from now on shows next time
    if (!prepared(sDataVersion_, "PRAGMA data_version")) return failed = true, false;
    StmtScope scope(sDataVersion_);
    if (sDataVersion_.step() != SQLITE_ROW) return failed = true, false;
    const std::int64_t version = sDataVersion_.columnInt(0);
    if (version == dataVersion_) return false;
    dataVersion_ = version;
    return true;
}

// A commit to the file is known to every connection as soon as it is made.
bool SqliteEngine::awaitChange(int, bool& failed) {
    // Does not wait and does not store the version it read, so dataVersion_ still differs when
    // changedSinceLastLook() compares it.
    failed = false;
    if (!prepared(sDataVersion_, "PRAGMA data_version")) return failed = true, false;
    StmtScope scope(sDataVersion_);
    if (sDataVersion_.step() != SQLITE_ROW) return failed = true, false;
    return sDataVersion_.columnInt(0) != dataVersion_;
}

// IMMEDIATE takes the write lock at once. A plain BEGIN would take it at the first write, where a
// busy file could stop a transaction that is half done.
bool SqliteEngine::begin() {
    if (!prepared(sBegin_, "BEGIN IMMEDIATE")) return false;
    const int rc = sBegin_.step();
    sBegin_.reset();
    return rc == SQLITE_DONE;
}

bool SqliteEngine::commit() {
    if (!prepared(sCommit_, "COMMIT")) return false;
    const int rc = sCommit_.step();
    sCommit_.reset();
    if (rc == SQLITE_DONE) return true;
    // Saved before the rollback, whose own result would replace the connection's message.
    failText_ = db_.message();
    rollback();
    return false;
}

void SqliteEngine::rollback() {
    // SQLite ends the transaction by itself after some errors, and a ROLLBACK would then be an
    // error of its own.
    if (!inTransaction()) return;
    // Not through prepared(), which would clear the failText_ that commit() has just saved.
    if (!sRollback_.ready()) sRollback_.prepare(db_.get(), "ROLLBACK");
    sRollback_.step();
    sRollback_.reset();
}

bool SqliteEngine::inTransaction() const { return db_.isOpen() && !sqlite3_get_autocommit(db_.get()); }

// Reads up to want rows from a bound in one direction, in the order of key and then pos. rows is
// reused between calls and grows but is never shortened: only the first count entries belong to
// this call, and later ones are left from earlier ones. A false result can come with count above
// 0, when a step failed after some rows had arrived.
bool SqliteEngine::seek(int key, Dir dir, const Bound& from, int want, int /*then*/, std::vector<Row>& rows,
                        std::size_t& count, const RowsArrived& arrived) {
    KeySql& k = sqlFor(key);
    count = 0;
    auto run = [&](Stmt& stmt, const std::string& sql, auto&& bind) {
        if (!prepared(stmt, sql)) return false;
        StmtScope scope(stmt);
        bind();
        int rc;
        while ((rc = stmt.step()) == SQLITE_ROW) {
            if (rows.size() <= count) rows.emplace_back();
            Row& row = rows[count++];
            row.pos = stmt.columnInt(0);
            readKeyValue(stmt, 1, k.text, row.key);
            auto body = stmt.columnBlob(2);
            row.body.assign(body.begin(), body.end());
            if (arrived) arrived(count);
        }
        return rc == SQLITE_DONE;
    };
    const auto left = [&] { return static_cast<std::int64_t>(want) - static_cast<std::int64_t>(count); };

    if (from.kind == Bound::Start && dir == Dir::Forward)
        return run(k.sFirst, k.first, [&] { k.sFirst.bindInt(1, want); });
    if (from.kind == Bound::End && dir == Dir::Back) return run(k.sLast, k.last, [&] { k.sLast.bindInt(1, want); });
    // From every position of the value on: one statement (one read of the file) instead of two.
    if (from.kind == Bound::Point && dir == Dir::Forward && from.pos <= LOWEST_POS)
        return run(k.sAtOrAbove, k.atOrAbove, [&] {
            bindKeyValue(k.sAtOrAbove, 1, from.value);
            k.sAtOrAbove.bindInt(2, want);
        });
    if (from.kind == Bound::Point && dir == Dir::Back && from.pos >= HIGHEST_POS)
        return run(k.sAtOrBelow, k.atOrBelow, [&] {
            bindKeyValue(k.sAtOrBelow, 1, from.value);
            k.sAtOrBelow.bindInt(2, want);
        });
    // From the middle of a value it takes two reads: the rest of the equal values by position,
    // then the greater values. With the entries (A,1), (A,4), (B,2), a start at (A,4) and want 2,
    // the first gives (A,4), left() is 1, and the second gives (B,2).
    if (from.kind == Bound::Point && dir == Dir::Forward) {
        bool good = run(k.sEqualForward, k.equalForward, [&] {
            bindKeyValue(k.sEqualForward, 1, from.value);
            k.sEqualForward.bindInt(2, from.pos);
            k.sEqualForward.bindInt(3, want);
        });
        if (good && left() > 0)
            good = run(k.sAboveForward, k.aboveForward, [&] {
                bindKeyValue(k.sAboveForward, 1, from.value);
                k.sAboveForward.bindInt(2, left());
            });
        return good;
    }
    // The mirror image for Dir::Back: equal values at or below the position, then smaller values,
    // both descending.
    if (from.kind == Bound::Point) {
        bool good = run(k.sEqualBack, k.equalBack, [&] {
            bindKeyValue(k.sEqualBack, 1, from.value);
            k.sEqualBack.bindInt(2, from.pos);
            k.sEqualBack.bindInt(3, want);
        });
        if (good && left() > 0)
            good = run(k.sBelowBack, k.belowBack, [&] {
                bindKeyValue(k.sBelowBack, 1, from.value);
                k.sBelowBack.bindInt(2, left());
            });
        return good;
    }
    return true;  // from the far end back past it: nothing
}

Found SqliteEngine::rowAt(std::int64_t pos, std::vector<unsigned char>& body) {
    if (!prepared(sByPos_, "SELECT body FROM " + recordsTable_ + " WHERE pos = ?1")) return Found::Failed;
    StmtScope scope(sByPos_);
    sByPos_.bindInt(1, pos);
    const int rc = sByPos_.step();
    if (rc == SQLITE_DONE) return Found::No;
    if (rc != SQLITE_ROW) return Found::Failed;
    auto sealed = sByPos_.columnBlob(0);
    // Copied because SQLite's blob is only valid until the statement is stepped again or reset,
    // which happens when scope ends.
    body.assign(sealed.begin(), sealed.end());
    return Found::Yes;
}

// Among records with the same value, the one with the lowest position is given.
Found SqliteEngine::findEqual(int key, const KeyValue& value, std::int64_t& pos, std::vector<unsigned char>& body) {
    KeySql& sql = sqlFor(key);
    if (!prepared(sql.sFindEqual, sql.findEqual)) return Found::Failed;
    StmtScope scope(sql.sFindEqual);
    bindKeyValue(sql.sFindEqual, 1, value);
    const int rc = sql.sFindEqual.step();
    if (rc == SQLITE_DONE) return Found::No;
    if (rc != SQLITE_ROW) return Found::Failed;
    pos = sql.sFindEqual.columnInt(0);
    auto sealed = sql.sFindEqual.columnBlob(1);
    body.assign(sealed.begin(), sealed.end());
    return Found::Yes;
}

// Tells whether a record other than notPos has this value, so that a record being changed does not
// clash with itself. A value bound as NULL equals nothing in SQL and gives No.
Found SqliteEngine::findOther(int key, const KeyValue& value, std::int64_t notPos) {
    KeySql& sql = sqlFor(key);
    if (!prepared(sql.sFindOther, sql.findOther)) return Found::Failed;
    StmtScope scope(sql.sFindOther);
    bindKeyValue(sql.sFindOther, 1, value);
    sql.sFindOther.bindInt(2, notPos);
    const int rc = sql.sFindOther.step();
    if (rc == SQLITE_ROW) return Found::Yes;
    return rc == SQLITE_DONE ? Found::No : Found::Failed;
}

bool SqliteEngine::count(std::int64_t& n) {
    if (!prepared(sCount_, "SELECT count(*) FROM " + recordsTable_)) return false;
    StmtScope scope(sCount_);
    if (sCount_.step() != SQLITE_ROW) return false;
    n = sCount_.columnInt(0);
    return true;
}

// Hands over each record in order of position. A visit that returns false ends the walk early, and
// that still counts as success; false from here means that reading failed. The body and keys
// passed to visit are reused for the next row, so it must copy what it wants to keep.
bool SqliteEngine::everyRow(const RowVisit& visit) {
    failText_.clear();
    std::string sql = "SELECT pos, body";
    for (const KeyDesc& k : layout_.keys) sql += ", " + schema::keyColumn(k);
    Stmt read;
    if (read.prepare(db_.get(), sql + " FROM " + recordsTable_ + " ORDER BY pos") != SQLITE_OK) return false;
    std::vector<KeyValue> keys(layout_.keys.size());
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
        for (std::size_t i = 0; i < layout_.keys.size(); ++i)
            readKeyValue(read, static_cast<int>(i) + 2, isTextField(layout_.fields[layout_.keys[i].field].type),
                         keys[i]);
        if (!visit(read.columnInt(0), read.columnBlob(1), keys)) return true;
    }
    return rc == SQLITE_DONE;
}

// One more than the larger of the counter and the highest position present: with the counter at 12
// and 9 the highest record left, the answer is 13, so positions of deleted records are not given
// out again. An empty new table gives 1. Nothing is reserved, so the number stays free only while
// the caller holds the write lock from begin().
bool SqliteEngine::nextPosition(std::int64_t& pos) {
    if (!prepared(sNextPos_, "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = '" + recordsTable_ +
                                 "'), 0), coalesce((SELECT max(pos) FROM " + recordsTable_ + "), 0)) + 1"))
        return false;
    StmtScope scope(sNextPos_);
    if (sNextPos_.step() != SQLITE_ROW) return false;
    pos = sNextPos_.columnInt(0);
    return true;
}

// The highest position ever counted, even if its record is gone; 0 when there has been none.
bool SqliteEngine::lastPosition(std::int64_t& last) {
    if (!nextPosition(last)) return false;
    --last;
    return true;
}

// The records table counts its positions in sqlite_sequence (AUTOINCREMENT), which has no row
// for it until a first record was added.
bool SqliteEngine::keepAbove(std::int64_t last) {
    // Raises the counter behind nextPosition() and never lowers it: from 12, a last of 20 gives 20
    // and a last of 5 leaves 12.
    failText_.clear();
    Stmt raise, add;
    if (raise.prepare(db_.get(), "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2") != SQLITE_OK)
        return failText_ = db_.message(), false;
    raise.bindInt(1, last);
    raise.bindText(2, recordsTable_);
    if (raise.step() != SQLITE_DONE) return failText_ = db_.message(), false;
    // SQLite counts a matched row as changed even if its value stays the same, so 0 means that the
    // counter has no row yet.
    if (sqlite3_changes(db_.get()) > 0) return true;
    if (add.prepare(db_.get(), "INSERT INTO sqlite_sequence(name, seq) VALUES(?2, ?1)") != SQLITE_OK)
        return failText_ = db_.message(), false;
    add.bindInt(1, last);
    add.bindText(2, recordsTable_);
    if (add.step() != SQLITE_DONE) return failText_ = db_.message(), false;
    return true;
}

// Parameters 1 and 2 are pos and body, so key i is bound at i + 3; text and binding must keep to
// the same numbers. Duplicate can come from a unique key or from a pos that is already taken.
Written SqliteEngine::insert(std::int64_t pos, const std::vector<KeyValue>& keys,
                             std::span<const unsigned char> sealed) {
    if (!sInsert_.ready()) {
        std::string sql = "INSERT INTO " + recordsTable_ + "(pos, body";
        std::string values = "?1, ?2";
        for (std::size_t i = 0; i < layout_.keys.size(); ++i) {
            sql += ", " + schema::keyColumn(layout_.keys[i]);
            values += ", ?" + std::to_string(i + 3);
        }
        if (!prepared(sInsert_, sql + ") VALUES(" + values + ")")) return Written::Failed;
    }
    StmtScope scope(sInsert_);
    sInsert_.bindInt(1, pos);
    sInsert_.bindBlob(2, sealed);
    for (std::size_t i = 0; i < keys.size(); ++i) bindKeyValue(sInsert_, static_cast<int>(i) + 3, keys[i]);
    const int rc = sInsert_.step();
    if (rc == SQLITE_DONE) return Written::Done;
    return isUniqueClash(rc) ? Written::Duplicate : Written::Failed;
}

// like supplies only whether each key is text, and needs an entry for each key of the layout.
// Column 0 is pos, so key i is in column i + 1.
Found SqliteEngine::keysAt(std::int64_t pos, const std::vector<KeyValue>& like, std::vector<KeyValue>& stored) {
    if (!sKeysAt_.ready()) {
        std::string sql = "SELECT pos";
        for (const KeyDesc& k : layout_.keys) sql += ", " + schema::keyColumn(k);
        if (!prepared(sKeysAt_, sql + " FROM " + recordsTable_ + " WHERE pos = ?1")) return Found::Failed;
    }
    StmtScope scope(sKeysAt_);
    sKeysAt_.bindInt(1, pos);
    const int rc = sKeysAt_.step();
    if (rc == SQLITE_DONE) return Found::No;
    if (rc != SQLITE_ROW) return Found::Failed;
    stored.resize(layout_.keys.size());
    for (std::size_t i = 0; i < layout_.keys.size(); ++i)
        readKeyValue(sKeysAt_, static_cast<int>(i) + 1, like[i].text, stored[i]);
    return Found::Yes;
}

// Bit i of changed stands for key i, and each combination has its own statement in updates_. With
// changed 5, binary 101, the body and keys 0 and 2 are set, from parameters 2, 3 and 5. Columns
// left out of SET spare their indexes a write. A pos without a record changes nothing and still
// gives Done.
Written SqliteEngine::update(std::int64_t pos, std::uint32_t changed, const std::vector<KeyValue>& keys,
                             std::span<const unsigned char> sealed) {
    Stmt& update = updates_[changed];
    if (!update.ready()) {
        std::string sql = "UPDATE " + recordsTable_ + " SET body = ?2";
        for (std::size_t i = 0; i < layout_.keys.size(); ++i)
            if (changed & (1u << i)) sql += ", " + schema::keyColumn(layout_.keys[i]) + " = ?" + std::to_string(i + 3);
        if (!prepared(update, sql + " WHERE pos = ?1")) return Written::Failed;
    }
    StmtScope scope(update);
    update.bindInt(1, pos);
    update.bindBlob(2, sealed);
    for (std::size_t i = 0; i < layout_.keys.size(); ++i)
        if (changed & (1u << i)) bindKeyValue(update, static_cast<int>(i) + 3, keys[i]);
    const int rc = update.step();
    if (isUniqueClash(rc)) return Written::Duplicate;
    return rc == SQLITE_DONE ? Written::Done : Written::Failed;
}

// Deletes the record and then its hold in two statements, so it belongs inside a transaction:
// otherwise a failure of the second would leave the record gone and the hold in place. When there
// is no record at pos, the answer is No and the holds table is not touched.
Found SqliteEngine::remove(std::int64_t pos) {
    if (!prepared(sDelete_, "DELETE FROM " + recordsTable_ + " WHERE pos = ?1")) return Found::Failed;
    {
        StmtScope scope(sDelete_);
        sDelete_.bindInt(1, pos);
        if (sDelete_.step() != SQLITE_DONE) return Found::Failed;
        if (db_.changes() == 0) return Found::No;
    }
    if (!prepared(sHoldClear_, "DELETE FROM " + holdsTable_ + " WHERE pos = ?1")) return Found::Failed;
    StmtScope scope(sHoldClear_);
    sHoldClear_.bindInt(1, pos);
    return sHoldClear_.step() == SQLITE_DONE ? Found::Yes : Found::Failed;
}

}  // namespace zor::files
