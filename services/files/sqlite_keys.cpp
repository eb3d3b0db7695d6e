// The SQLite engine's keys and shape: making a file, bulk loads, rebuilding every key from the
// records, and SQLite's own check. A rebuild needs the file to itself: it takes the file out of
// WAL mode, which SQLite allows only to the one connection open on it, in this process or any
// other.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string_view>

#include "services/files/schema.hpp"
#include "services/files/sqlite_engine.hpp"

namespace zor::files {
namespace {

constexpr int REWRITE_CHUNK = 2000;

bool journalMode(Db& db, const char* mode, int& rc) {
    Stmt stmt;
    rc = stmt.prepare(db.get(), std::string("PRAGMA journal_mode=") + mode);
    if (rc != SQLITE_OK) return false;
    rc = stmt.step();
    return rc == SQLITE_ROW && stmt.columnText(0) == mode;
}

bool isBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }
bool isUniqueClash(int rc) { return rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY; }

}  // namespace

// --- bulk loading

bool SqliteEngine::beginBulk(bool joined, bool dropIndexes) {
    failText_.clear();
    // A load is done again from its source when it is lost: its commit is not synced to the
    // log, and it ends with a checkpoint that puts it in the file itself, synced.
    if (!joined) {
        db_.exec("PRAGMA synchronous=NORMAL");
        if (!begin()) {
            failText_ = db_.message();
            db_.exec("PRAGMA synchronous=FULL");
            return false;
        }
    }
    if (!dropIndexes) return true;
    std::string sql;
    for (const KeyDesc& k : layout_.keys) sql += "DROP INDEX " + schema::indexName(layout_, k) + ";";
    // The cursor statements name their index, so they must be prepared again afterwards.
    prepareSql();
    return db_.exec(sql) == SQLITE_OK;
}

Written SqliteEngine::endBulk(bool joined, bool indexesDropped) {
    failText_.clear();
    if (indexesDropped) {
        prepareSql();
        for (const KeyDesc& k : layout_.keys)
            if (db_.exec(schema::createIndexSql(layout_, k)) != SQLITE_OK) {
                const bool clash = isUniqueClash(sqlite3_extended_errcode(db_.get()));
                failText_ = db_.message();
                rollback();
                if (!joined) db_.exec("PRAGMA synchronous=FULL");
                prepareSql();
                return clash ? Written::Duplicate : Written::Failed;
            }
    }
    if (joined) return Written::Done;
    const bool committed = commit();
    // Folded back into the file, the file synced and the log cut (a reader still on the old
    // snapshot only postpones the cut to a later checkpoint; the log is synced before it).
    if (committed) db_.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    db_.exec("PRAGMA synchronous=FULL");
    if (!committed) prepareSql();
    return committed ? Written::Done : Written::Failed;
}

void SqliteEngine::abandonBulk(bool joined) {
    rollback();
    if (!joined) db_.exec("PRAGMA synchronous=FULL");
    prepareSql();
}

// --- rebuilding

int SqliteEngine::rebuild(const std::vector<const FileLayout*>& layouts, bool moveDamagedAside,
                          const OpenSealed& openSealed, std::int64_t& moved, std::string& text) {
    moved = 0;
    int code = OK;
    auto failWith = [&](int c, const std::string& t = {}) {
        code = c;
        text = t;
    };
    auto storage = [&] { failWith(STORAGE_ERROR, db_.message()); };
    auto step = [&](const std::string& sql) {
        if (code == OK && db_.exec(sql) != SQLITE_OK) {
            const int extended = sqlite3_extended_errcode(db_.get());
            extended == SQLITE_CONSTRAINT_UNIQUE ? failWith(DUPLICATE_KEY, db_.message()) : storage();
        }
    };

    // One layout's tables: every index dropped and built again from the deciphered records.
    auto rebuildTables = [&](const FileLayout& t) {
        const std::string records = schema::recordsTable(t);
        std::vector<std::string> indexes;
        std::set<std::string> columns;
        bool present = false;
        {
            Stmt list;
            list.prepare(db_.get(), "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + records +
                                        "' AND sql IS NOT NULL");
            while (list.step() == SQLITE_ROW) indexes.push_back(list.columnText(0));
            Stmt info;
            info.prepare(db_.get(), "SELECT name FROM pragma_table_info('" + records + "')");
            while (info.step() == SQLITE_ROW) columns.insert(info.columnText(0)), present = true;
        }
        if (!present && t.host) {
            // A companion declared after its host file was made: its tables start empty.
            step(schema::createRecordTablesSql(t));
            for (const char* name : {"prefix", "record_length"}) {
                Stmt meta;
                meta.prepare(db_.get(), "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
                meta.bindText(1, schema::metaName(t, name));
                if (name == std::string_view("prefix")) meta.bindText(2, t.prefix);
                else meta.bindInt(2, t.recordLength);
                if (code == OK && meta.step() != SQLITE_DONE) storage();
            }
            return;
        }
        for (const std::string& name : indexes) step("DROP INDEX \"" + name + "\"");
        if (moveDamagedAside) step(schema::createQuarantineSql(t));
        for (const KeyDesc& k : t.keys)
            if (!columns.count(schema::keyColumn(k)))
                step("ALTER TABLE " + records + " ADD COLUMN " + schema::keyColumn(k) +
                     (isTextField(t.fields[k.field].type) ? " BLOB" : " INTEGER"));

        // Every key column again from the deciphered record, a chunk of rows at a time.
        if (code == OK) {
            std::string sql = "UPDATE " + records + " SET ";
            for (std::size_t i = 0; i < t.keys.size(); ++i)
                sql += (i ? ", " : "") + schema::keyColumn(t.keys[i]) + " = ?" + std::to_string(i + 2);
            Stmt update, read, keep, drop;
            update.prepare(db_.get(), sql + " WHERE pos = ?1");
            if (moveDamagedAside) {
                keep.prepare(db_.get(), "INSERT OR REPLACE INTO " + schema::quarantineTable(t) +
                                            "(pos, body, moved) VALUES(?1, ?2, ?3)");
                drop.prepare(db_.get(), "DELETE FROM " + records + " WHERE pos = ?1");
            }
            read.prepare(db_.get(), "SELECT pos, body FROM " + records + " WHERE pos > ?1 ORDER BY pos LIMIT ?2");
            std::vector<std::pair<std::int64_t, std::vector<unsigned char>>> chunk;
            std::vector<unsigned char> record(t.recordLength);
            KeyValue value;
            std::int64_t after = 0;
            int rc = SQLITE_OK;
            do {
                chunk.clear();
                read.bindInt(1, after);
                read.bindInt(2, REWRITE_CHUNK);
                while ((rc = read.step()) == SQLITE_ROW) {
                    auto body = read.columnBlob(1);
                    chunk.emplace_back(read.columnInt(0), std::vector<unsigned char>(body.begin(), body.end()));
                }
                read.reset();
                if (rc != SQLITE_DONE) storage();
                for (const auto& [pos, sealed] : chunk) {
                    if (code != OK) break;
                    // A damaged record keeps the key values it has, unless a repair moves it
                    // aside, body and position as they were, for someone who can look into it.
                    if (!openSealed(t, pos, sealed, record.data())) {
                        after = pos;
                        if (!moveDamagedAside) continue;
                        keep.bindInt(1, pos);
                        keep.bindBlob(2, sealed);
                        sqlite3_bind_double(keep.get(), 3, nowSeconds());
                        if (keep.step() != SQLITE_DONE) storage();
                        keep.reset();
                        drop.bindInt(1, pos);
                        if (code == OK && drop.step() != SQLITE_DONE) storage();
                        drop.reset();
                        ++moved;
                        continue;
                    }
                    update.bindInt(1, pos);
                    for (std::size_t i = 0; i < t.keys.size(); ++i) {
                        const KeyDesc& k = t.keys[i];
                        keyValueOf(t.fields[k.field], k, record.data(), value);
                        bindKeyValue(update, static_cast<int>(i) + 2, value);
                    }
                    if (update.step() != SQLITE_DONE) storage();
                    update.reset();
                    after = pos;
                }
            } while (code == OK && chunk.size() == static_cast<std::size_t>(REWRITE_CHUNK));
        }
        for (const KeyDesc& k : t.keys) step(schema::createIndexSql(t, k));
    };
    auto writeKeys = [&](const FileLayout& of) {
        if (code != OK) return;
        Stmt meta;
        meta.prepare(db_.get(), "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
        meta.bindText(1, schema::metaName(of, "keys"));
        meta.bindText(2, schema::keyDeclarations(of));
        if (meta.step() != SQLITE_DONE) storage();
    };

    forgetStatements();  // no statement of ours may keep the file busy; leaving WAL unmaps the watch
    db_.setBusyTimeout(0);
    int rc = SQLITE_OK;
    const bool leftWal = journalMode(db_, "delete", rc);
    if (!leftWal) {
        isBusy(rc) || rc == SQLITE_ROW ? failWith(EXCLUSIVE_ACCESS) : storage();
    } else if (db_.exec("BEGIN EXCLUSIVE") != SQLITE_OK) {
        isBusy(sqlite3_errcode(db_.get())) ? failWith(EXCLUSIVE_ACCESS) : storage();
    } else {
        for (const FileLayout* t : layouts) {
            rebuildTables(*t);
            writeKeys(*t);
        }
        if (code == OK && db_.exec("COMMIT") != SQLITE_OK) storage();
        if (code != OK) db_.exec("ROLLBACK");
    }
    if (leftWal && !journalMode(db_, "wal", rc) && code == OK) storage();
    restoreBusyTimeout();
    forgetStatements();
    return code;
}

int SqliteEngine::checkStructure(std::string& text) {
    Stmt check;
    if (check.prepare(db_.get(), "PRAGMA integrity_check") != SQLITE_OK) return text = db_.message(), STORAGE_ERROR;
    if (check.step() != SQLITE_ROW) return KEYS_MUST_BE_REBUILT;
    if (check.columnText(0) != "ok") return text = check.columnText(0), KEYS_MUST_BE_REBUILT;
    return OK;
}

// --- creating

int SqliteEngine::create(FileEnv& env, const FileLayout& layout, const NewFileMeta& newMeta, std::string& text) {
    const std::filesystem::path target = env.dataDir() / std::string(layout.fileName);
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return text = target.string(), FILE_EXISTS;
    // Built under a temporary name and linked into place, so that no station ever opens a
    // half-made file and an existing file is never overwritten.
    const std::filesystem::path temp = target.string() + ".new-" + env.stationId();
    std::filesystem::remove(temp, ec);
    {
        Db db;
        if (db.open(temp.string(), true) != SQLITE_OK) return text = temp.string(), ACCESS_DENIED;
        // Shared by the office group, nothing for others, whatever the umask; the storage gives
        // the file's log and shared memory the file's own rights.
        if (::chmod(temp.c_str(), DATA_FILE_RIGHTS) != 0) {
            const int saved = errno;
            db.close();
            std::filesystem::remove(temp, ec);
            return text = temp.string() + ": " + std::strerror(saved), ACCESS_DENIED;
        }
        std::string sql = "PRAGMA application_id = " + std::to_string(schema::APPLICATION_ID) + ";BEGIN;" +
                          schema::createTablesSql(layout) + "COMMIT;";
        int rc = db.exec(sql);
        Stmt put;
        if (rc == SQLITE_OK) rc = put.prepare(db.get(), "INSERT INTO meta(name, value) VALUES(?1, ?2)");
        auto row = [&](const char* name, auto&& bind) {
            if (rc != SQLITE_OK) return;
            put.bindText(1, name);
            bind();
            rc = put.step() == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
            put.reset();
        };
        const KdfCost cost = newMeta.cost;
        row("format", [&] { put.bindInt(2, schema::FORMAT_VERSION); });
        row("prefix", [&] { put.bindText(2, layout.prefix); });
        row("record_length", [&] { put.bindInt(2, layout.recordLength); });
        row("keys", [&] { put.bindText(2, schema::keyDeclarations(layout)); });
        row("salt", [&] { put.bindBlob(2, newMeta.salt); });
        row("verifier", [&] { put.bindBlob(2, newMeta.verifier); });
        row("kdf_ops", [&] { put.bindInt(2, static_cast<std::int64_t>(cost.ops)); });
        row("kdf_mem", [&] { put.bindInt(2, static_cast<std::int64_t>(cost.memBytes)); });
        row("key_id", [&] { put.bindInt(2, static_cast<std::int64_t>(newMeta.fileKeyId)); });
        for (const FileLayout* companion : layout.companions) {
            const std::string prefixRow = schema::metaName(*companion, "prefix");
            const std::string lengthRow = schema::metaName(*companion, "record_length");
            const std::string keysRow = schema::metaName(*companion, "keys");
            row(prefixRow.c_str(), [&] { put.bindText(2, companion->prefix); });
            row(lengthRow.c_str(), [&] { put.bindInt(2, companion->recordLength); });
            row(keysRow.c_str(), [&] { put.bindText(2, schema::keyDeclarations(*companion)); });
        }
        put = Stmt();
        if (rc == SQLITE_OK) rc = db.exec("PRAGMA journal_mode=WAL");
        if (rc != SQLITE_OK) {
            text = db.message();
            db.close();
            std::filesystem::remove(temp, ec);
            return STORAGE_ERROR;
        }
    }
    const int linked = ::link(temp.c_str(), target.c_str());
    const int linkError = errno;
    std::filesystem::remove(temp, ec);
    std::filesystem::remove(temp.string() + "-wal", ec);
    std::filesystem::remove(temp.string() + "-shm", ec);
    if (linked != 0)
        return text = target.string() + ": " + std::strerror(linkError),
               linkError == EEXIST ? FILE_EXISTS : ACCESS_DENIED;
    return OK;
}

}  // namespace zor::files
