// Writing: add, put (only the key columns that changed), delete, the duplicate test and
// bulk loading. Every write is one short transaction; a record another station holds is
// not written.
#include <sqlite3.h>

#include <limits>

#include "services/files/data_file_impl.hpp"
#include "services/files/schema.hpp"

namespace zor::files {
namespace {

bool isUniqueClash(int rc) { return rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY; }

}  // namespace

void DataFile::Impl::computeKeys(std::vector<KeyValue>& out) const {
    out.resize(layout.keys.size());
    for (std::size_t i = 0; i < layout.keys.size(); ++i)
        keyValueOf(layout.fields[layout.keys[i].field], layout.keys[i], buffer, out[i]);
}

std::int64_t DataFile::Impl::nextPosition(bool& failed) {
    failed = false;
    if (!sNextPos.ready() &&
        sNextPos.prepare(db.get(),
                         "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = '" + recordsTable + "'), 0), "
                         "coalesce((SELECT max(pos) FROM " + recordsTable + "), 0)) + 1") != SQLITE_OK) {
        failStorage(0);
        failed = true;
        return 0;
    }
    StmtScope scope(sNextPos);
    if (sNextPos.step() != SQLITE_ROW) {
        failStorage(0);
        failed = true;
        return 0;
    }
    const std::int64_t pos = sNextPos.columnInt(0);
    if (pos > std::numeric_limits<std::int32_t>::max()) {
        failStorage(std::string(layout.fileName) + " has no record positions left");
        failed = true;
    }
    return pos;
}

bool DataFile::Impl::insertRow(std::int64_t pos) {
    if (!sInsert.ready()) {
        std::string sql = "INSERT INTO " + recordsTable + "(pos, body";
        std::string values = "?1, ?2";
        for (std::size_t i = 0; i < layout.keys.size(); ++i) {
            sql += ", " + schema::keyColumn(layout.keys[i]);
            values += ", ?" + std::to_string(i + 3);
        }
        if (sInsert.prepare(db.get(), sql + ") VALUES(" + values + ")") != SQLITE_OK) return failStorage(0), false;
    }
    computeKeys(keyScratch);
    sealBody(cipherKey, layout.prefix, pos, {buffer, layout.recordLength}, sealScratch);
    StmtScope scope(sInsert);
    sInsert.bindInt(1, pos);
    sInsert.bindBlob(2, sealScratch);
    for (std::size_t i = 0; i < keyScratch.size(); ++i)
        bindKeyValue(sInsert, static_cast<int>(i) + 3, keyScratch[i]);
    const int rc = sInsert.step();
    if (rc == SQLITE_DONE) return true;
    if (isUniqueClash(rc)) return fail(DUPLICATE_KEY), false;
    return failStorage(rc), false;
}

void DataFile::add() {
    if (impl_->bulk) return bulkAdd();
    impl_->addRecord(false);
}

void DataFile::addPlaceholder() { impl_->addRecord(true); }

void DataFile::Impl::addRecord(bool placeholder) {
    Impl& d = *this;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (d.bulk) return d.fail(ACCESS_DENIED);
    if (!d.begin()) return;
    bool failed = false;
    const std::int64_t pos = d.nextPosition(failed);
    if (failed || !d.insertRow(pos)) return d.rollback();
    if (placeholder && !d.markPlaceholder(pos)) return d.rollback();
    if (!d.commit()) return;
    d.forgetReads();
    d.current = d.lastPointer = pos;
    d.ok();
}

void DataFile::put() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (d.current == 0) return d.fail(NO_CURRENT_RECORD);
    const std::int64_t pos = d.current;
    if (!d.bulk && !d.begin()) return;
    auto abandon = [&] {
        if (!d.bulk) d.rollback();
    };
    bool failed = false;
    const bool allowed = d.mayWrite(pos, failed);
    if (failed) return abandon();
    if (!allowed) return abandon(), d.fail(RECORD_HELD);

    // Compare with the key columns as stored now, not as read: another station may have
    // changed the record since, and the columns must always match the body written.
    if (!d.sKeysAt.ready()) {
        std::string sql = "SELECT pos";
        for (const KeyDesc& k : d.layout.keys) sql += ", " + schema::keyColumn(k);
        if (d.sKeysAt.prepare(d.db.get(), sql + " FROM " + d.recordsTable + " WHERE pos = ?1") != SQLITE_OK)
            return d.failStorage(0), abandon();
    }
    d.computeKeys(d.keyScratch);
    std::uint32_t changed = 0;
    {
        StmtScope scope(d.sKeysAt);
        d.sKeysAt.bindInt(1, pos);
        const int rc = d.sKeysAt.step();
        if (rc == SQLITE_DONE) return abandon(), d.fail(RECORD_NOT_FOUND);
        if (rc != SQLITE_ROW) return d.failStorage(rc), abandon();
        d.storedScratch.resize(d.layout.keys.size());
        for (std::size_t i = 0; i < d.layout.keys.size(); ++i) {
            readKeyValue(d.sKeysAt, static_cast<int>(i) + 1, d.keyScratch[i].text, d.storedScratch[i]);
            if (!(d.storedScratch[i] == d.keyScratch[i]) &&
                !(d.storedScratch[i].null && d.keyScratch[i].null))
                changed |= 1u << i;
        }
    }
    Stmt& update = d.updates[changed];
    if (!update.ready()) {
        std::string sql = "UPDATE " + d.recordsTable + " SET body = ?2";
        for (std::size_t i = 0; i < d.layout.keys.size(); ++i)
            if (changed & (1u << i)) sql += ", " + schema::keyColumn(d.layout.keys[i]) + " = ?" + std::to_string(i + 3);
        if (update.prepare(d.db.get(), sql + " WHERE pos = ?1") != SQLITE_OK) return d.failStorage(0), abandon();
    }
    sealBody(d.cipherKey, d.layout.prefix, pos, {d.buffer, d.layout.recordLength}, d.sealScratch);
    {
        StmtScope scope(update);
        update.bindInt(1, pos);
        update.bindBlob(2, d.sealScratch);
        for (std::size_t i = 0; i < d.layout.keys.size(); ++i)
            if (changed & (1u << i)) bindKeyValue(update, static_cast<int>(i) + 3, d.keyScratch[i]);
        const int rc = update.step();
        if (isUniqueClash(rc)) return abandon(), d.fail(DUPLICATE_KEY);
        if (rc != SQLITE_DONE) return d.failStorage(rc), abandon();
    }
    if (!d.bulk && !d.commit()) return;
    d.wrote(pos);
    d.forgetReads();
    d.lastPointer = pos;
    d.ok();
}

void DataFile::del() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (d.current == 0) return d.fail(NO_CURRENT_RECORD);
    if (d.bulk) return d.fail(ACCESS_DENIED);
    const std::int64_t pos = d.current;
    if (!d.begin()) return;
    bool failed = false;
    const bool allowed = d.mayWrite(pos, failed);
    if (failed) return d.rollback();
    if (!allowed) return d.rollback(), d.fail(RECORD_HELD);
    if (!d.sDelete.ready() &&
        d.sDelete.prepare(d.db.get(), "DELETE FROM " + d.recordsTable + " WHERE pos = ?1") != SQLITE_OK)
        return d.failStorage(0), d.rollback();
    {
        StmtScope scope(d.sDelete);
        d.sDelete.bindInt(1, pos);
        if (d.sDelete.step() != SQLITE_DONE) return d.failStorage(0), d.rollback();
        if (d.db.changes() == 0) return d.rollback(), d.fail(RECORD_NOT_FOUND);
    }
    if (!d.sHoldClear.ready() && d.sHoldClear.prepare(d.db.get(), "DELETE FROM " + d.holdsTable + " WHERE pos = ?1") != SQLITE_OK)
        return d.failStorage(0), d.rollback();
    {
        StmtScope scope(d.sHoldClear);
        d.sHoldClear.bindInt(1, pos);
        if (d.sHoldClear.step() != SQLITE_DONE) return d.failStorage(0), d.rollback();
    }
    if (!d.commit()) return;
    d.wrote(pos);
    d.forgetReads();
    d.current = 0;
    d.ok();
}

bool DataFile::duplicate(int key) {
    Impl& d = *impl_;
    if (key < 0 || static_cast<std::size_t>(key) >= d.layout.keys.size())
        throw std::out_of_range("no key " + std::to_string(key) + " in " + std::string(d.layout.fileName));
    if (!d.open) return d.fail(FILE_NOT_OPEN), false;
    const KeyDesc& k = d.layout.keys[static_cast<std::size_t>(key)];
    KeyValue value;
    keyValueOf(d.layout.fields[k.field], k, d.buffer, value);
    d.ok();
    if (value.null) return false;
    KeySql& sql = d.sqlFor(key);
    if (!sql.sFindOther.ready() && sql.sFindOther.prepare(d.db.get(), sql.findOther) != SQLITE_OK)
        return d.failStorage(0), false;
    StmtScope scope(sql.sFindOther);
    bindKeyValue(sql.sFindOther, 1, value);
    sql.sFindOther.bindInt(2, d.current);
    const int rc = sql.sFindOther.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return d.failStorage(rc), false;
    return rc == SQLITE_ROW;
}

// --- bulk loading

void DataFile::beginBulk() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (d.bulk) return d.ok();
    d.bulkJoined = d.host && d.host->bulk;
    // A load is done again from its source when it is lost: its commit is not synced to the
    // log, and it ends with a checkpoint that puts it in the file itself, synced.
    if (!d.bulkJoined) d.db.exec("PRAGMA synchronous=NORMAL");
    if (!d.bulkJoined && !d.begin()) {
        d.db.exec("PRAGMA synchronous=FULL");
        return;
    }
    const std::int64_t count = records();
    if (d.error != OK) return d.rollback();
    d.bulkIndexesDropped = count == 0;
    if (d.bulkIndexesDropped) {
        std::string sql;
        for (const KeyDesc& k : d.layout.keys) sql += "DROP INDEX " + schema::indexName(d.layout, k) + ";";
        // The cursor statements name their index, so they must be prepared again afterwards.
        d.prepareSql();
        if (d.db.exec(sql) != SQLITE_OK) return d.failStorage(0), d.rollback();
    }
    bool failed = false;
    d.bulkNextPos = d.nextPosition(failed);
    if (failed) return d.rollback();
    d.bulk = true;
    d.ok();
}

void DataFile::bulkAdd() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (!d.bulk) return add();
    if (d.bulkNextPos > std::numeric_limits<std::int32_t>::max())
        return d.failStorage(std::string(d.layout.fileName) + " has no record positions left");
    if (!d.insertRow(d.bulkNextPos)) return;
    d.current = d.lastPointer = d.bulkNextPos++;
    d.ok();
}

void DataFile::commitBulk() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (!d.bulk) return d.ok();
    d.bulk = false;
    if (d.bulkIndexesDropped) {
        d.prepareSql();
        for (const KeyDesc& k : d.layout.keys) {
            const int rc = d.db.exec(schema::createIndexSql(d.layout, k));
            if (rc != SQLITE_OK) {
                const int extended = sqlite3_extended_errcode(d.db.get());
                isUniqueClash(extended) ? d.fail(DUPLICATE_KEY) : d.failStorage(rc);
                const int code = d.error;
                const std::string text = d.errorText;
                d.rollback();
                d.prepareSql();
                d.forgetReads();
                d.error = code;
                d.errorText = text;
                return;
            }
        }
    }
    if (d.bulkJoined) {
        d.bulkJoined = false;
        d.forgetReads();
        return d.ok();
    }
    const bool committed = d.commit();
    // Folded back into the file, the file synced and the log cut (a reader still on the old
    // snapshot only postpones the cut to a later checkpoint; the log is synced before it).
    if (committed) d.db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    d.db.exec("PRAGMA synchronous=FULL");
    if (!committed) return d.prepareSql();
    d.forgetReads();
    d.ok();
}

void DataFile::abandonBulk() {
    Impl& d = *impl_;
    if (!d.bulk) return d.ok();
    d.bulk = false;
    d.rollback();
    if (!d.bulkJoined) d.db.exec("PRAGMA synchronous=FULL");
    d.prepareSql();
    d.forgetReads();
    d.current = 0;
    d.ok();
}

bool DataFile::inBulk() const { return impl_->bulk; }

}  // namespace zor::files
