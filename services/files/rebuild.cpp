// Rebuilding every key of a file from its records, and the full check of keys against
// records. A rebuild needs the file to itself: it takes the file out of WAL mode, which
// SQLite allows only to the one connection open on it, in this process or any other.
#include <sqlite3.h>

#include <sodium.h>

#include <set>
#include <string_view>

#include "services/files/data_file_impl.hpp"
#include "services/files/schema.hpp"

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

}  // namespace

void DataFile::rebuildKeys() { repairAs(false); }

std::int64_t DataFile::repair() { return repairAs(true); }

std::int64_t DataFile::repairAs(bool moveDamagedAside) {
    if (impl_->host) {
        // A companion's keys live in its host's file and are rebuilt with the host's.
        if (!impl_->host->open) return impl_->fail(FILE_NOT_OPEN), 0;
        Impl& h = *impl_->host;
        const std::int64_t moved = h.rebuildAll(moveDamagedAside);
        impl_->error = h.error;
        impl_->errorText = h.errorText;
        return moved;
    }
    return impl_->rebuildAll(moveDamagedAside);
}

std::int64_t DataFile::Impl::rebuildAll(bool moveDamagedAside) {
    Impl& d = *this;
    std::int64_t moved = 0;
    const bool wasOpen = d.open;
    if (d.bulk || d.unit) return d.fail(ACCESS_DENIED), 0;
    if (!wasOpen && d.openConnection(false) != OK) return 0;
    d.forgetReads();
    d.prepareSql();  // no statement of ours may keep the file busy
    for (Impl* c : d.companions) c->prepareSql();

    int code = OK;
    std::string text;
    auto failWith = [&](int c, const std::string& t = {}) {
        code = c;
        text = t.empty() ? std::string(files::errorText(c)) : std::string(files::errorText(c)) + ": " + t;
    };
    auto storage = [&] { failWith(STORAGE_ERROR, d.db.message()); };
    auto step = [&](const std::string& sql) {
        if (code == OK && d.db.exec(sql) != SQLITE_OK) {
            const int extended = sqlite3_extended_errcode(d.db.get());
            extended == SQLITE_CONSTRAINT_UNIQUE ? failWith(DUPLICATE_KEY, d.db.message()) : storage();
        }
    };

    // One layout's tables: every index dropped and built again from the deciphered records.
    auto rebuildTables = [&](Impl& t) {
        std::vector<std::string> indexes;
        std::set<std::string> columns;
        bool present = false;
        {
            Stmt list;
            list.prepare(d.db.get(), "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" +
                                         t.recordsTable + "' AND sql IS NOT NULL");
            while (list.step() == SQLITE_ROW) indexes.push_back(list.columnText(0));
            Stmt info;
            info.prepare(d.db.get(), "SELECT name FROM pragma_table_info('" + t.recordsTable + "')");
            while (info.step() == SQLITE_ROW) columns.insert(info.columnText(0)), present = true;
        }
        if (!present && t.layout.host) {
            // A companion declared after its host file was made: its tables start empty.
            step(schema::createRecordTablesSql(t.layout));
            for (const char* name : {"prefix", "record_length"}) {
                Stmt meta;
                meta.prepare(d.db.get(), "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
                meta.bindText(1, schema::metaName(t.layout, name));
                if (name == std::string_view("prefix")) meta.bindText(2, t.layout.prefix);
                else meta.bindInt(2, t.layout.recordLength);
                if (code == OK && meta.step() != SQLITE_DONE) storage();
            }
            return;
        }
        for (const std::string& name : indexes) step("DROP INDEX \"" + name + "\"");
        if (moveDamagedAside) step(schema::createQuarantineSql(t.layout));
        for (const KeyDesc& k : t.layout.keys)
            if (!columns.count(schema::keyColumn(k)))
                step("ALTER TABLE " + t.recordsTable + " ADD COLUMN " + schema::keyColumn(k) +
                     (isTextField(t.layout.fields[k.field].type) ? " BLOB" : " INTEGER"));

        // Every key column again from the deciphered record, a chunk of rows at a time.
        if (code == OK) {
            std::string sql = "UPDATE " + t.recordsTable + " SET ";
            for (std::size_t i = 0; i < t.layout.keys.size(); ++i)
                sql += (i ? ", " : "") + schema::keyColumn(t.layout.keys[i]) + " = ?" + std::to_string(i + 2);
            Stmt update, read, keep, drop;
            update.prepare(d.db.get(), sql + " WHERE pos = ?1");
            if (moveDamagedAside) {
                keep.prepare(d.db.get(), "INSERT OR REPLACE INTO " + schema::quarantineTable(t.layout) +
                                             "(pos, body, moved) VALUES(?1, ?2, ?3)");
                drop.prepare(d.db.get(), "DELETE FROM " + t.recordsTable + " WHERE pos = ?1");
            }
            read.prepare(d.db.get(), "SELECT pos, body FROM " + t.recordsTable + " WHERE pos > ?1 ORDER BY pos LIMIT ?2");
            std::vector<std::pair<std::int64_t, std::vector<unsigned char>>> chunk;
            std::vector<unsigned char> record(t.layout.recordLength);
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
                    if (!t.decipher(pos, sealed, record.data())) {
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
                    for (std::size_t i = 0; i < t.layout.keys.size(); ++i) {
                        const KeyDesc& k = t.layout.keys[i];
                        keyValueOf(t.layout.fields[k.field], k, record.data(), value);
                        bindKeyValue(update, static_cast<int>(i) + 2, value);
                    }
                    if (update.step() != SQLITE_DONE) storage();
                    update.reset();
                    after = pos;
                }
            } while (code == OK && chunk.size() == static_cast<std::size_t>(REWRITE_CHUNK));
        }
        for (const KeyDesc& k : t.layout.keys) step(schema::createIndexSql(t.layout, k));
    };
    auto writeKeys = [&](const FileLayout& of) {
        if (code != OK) return;
        Stmt meta;
        meta.prepare(d.db.get(), "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
        meta.bindText(1, schema::metaName(of, "keys"));
        meta.bindText(2, schema::keyDeclarations(of));
        if (meta.step() != SQLITE_DONE) storage();
    };

    d.watch.detach();  // leaving WAL mode unmaps the shared memory
    for (Impl* c : d.companions) c->watch.detach();
    d.db.setBusyTimeout(0);
    int rc = SQLITE_OK;
    bool leftWal = journalMode(d.db, "delete", rc);
    if (!leftWal) {
        isBusy(rc) || rc == SQLITE_ROW ? failWith(EXCLUSIVE_ACCESS) : storage();
    } else if (d.db.exec("BEGIN EXCLUSIVE") != SQLITE_OK) {
        isBusy(sqlite3_errcode(d.db.get())) ? failWith(EXCLUSIVE_ACCESS) : storage();
    } else {
        rebuildTables(d);
        writeKeys(d.layout);
        for (const FileLayout* companion : d.layout.companions) {
            Impl t(d.env, *companion, nullptr);
            t.db.borrow(d.db.get());
            t.cipherKey = d.cipherKey;
            rebuildTables(t);
            writeKeys(*companion);
            t.db.close();
            sodium_memzero(t.cipherKey.data(), t.cipherKey.size());
        }
        if (code == OK && d.db.exec("COMMIT") != SQLITE_OK) storage();
        if (code != OK) d.db.exec("ROLLBACK");
    }
    if (leftWal && !journalMode(d.db, "wal", rc) && code == OK) storage();
    d.db.setBusyTimeout(std::max(1, d.env.lockTimeout()) * 1000);
    d.prepareSql();
    for (Impl* c : d.companions) c->prepareSql();
    if (!wasOpen) {
        d.closeConnection();
    } else {
        d.refreshVersion();
        d.watch.attach(d.db.get());
        for (Impl* c : d.companions)
            if (c->open) c->watch.attach(d.db.get()), c->forgetReads();
    }
    if (code == OK) {
        d.ok();
        return moved;
    }
    d.error = code;
    d.errorText = text;
    return 0;
}

void DataFile::checkKeys() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    {
        Stmt check;
        if (check.prepare(d.db.get(), "PRAGMA integrity_check") != SQLITE_OK) return d.failStorage(0);
        const int rc = check.step();
        if (rc != SQLITE_ROW) return d.fail(KEYS_MUST_BE_REBUILT);
        if (check.columnText(0) != "ok") {
            const std::string detail = check.columnText(0);
            d.fail(KEYS_MUST_BE_REBUILT);
            d.errorText += ": " + detail;
            return;
        }
    }
    if (d.probeIndexes() != OK) return;
    std::string sql = "SELECT pos, body";
    for (const KeyDesc& k : d.layout.keys) sql += ", " + schema::keyColumn(k);
    Stmt read;
    if (read.prepare(d.db.get(), sql + " FROM " + d.recordsTable) != SQLITE_OK) return d.failStorage(0);
    std::vector<unsigned char> record(d.layout.recordLength);
    KeyValue expected, stored;
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
        const std::int64_t pos = read.columnInt(0);
        if (!d.decipher(pos, read.columnBlob(1), record.data())) continue;  // counted by the reads
        for (std::size_t i = 0; i < d.layout.keys.size(); ++i) {
            const KeyDesc& k = d.layout.keys[i];
            keyValueOf(d.layout.fields[k.field], k, record.data(), expected);
            readKeyValue(read, static_cast<int>(i) + 2, expected.text, stored);
            if (!(expected == stored) && !(expected.null && stored.null)) {
                d.fail(KEYS_MUST_BE_REBUILT);
                d.errorText += ": record " + std::to_string(pos) + ", " + std::string(k.name);
                return;
            }
        }
    }
    if (rc != SQLITE_DONE) return d.failStorage(rc);
    d.ok();
}

}  // namespace zor::files
