// Writing: add, put (only the key columns that changed), delete, the duplicate test and
// bulk loading. Every write is one short transaction; a record another station holds is
// not written.
#include <limits>

#include "services/files/data_file_impl.hpp"

namespace zor::files {
// Values come out in the order of layout.keys, so index i here is the same key as bit i of the
// changed mask in put. They are taken from the record buffer as it stands at the call.
void DataFile::Impl::computeKeys(std::vector<KeyValue>& out) const {
    out.resize(layout.keys.size());
    for (std::size_t i = 0; i < layout.keys.size(); ++i)
        keyValueOf(layout.fields[layout.keys[i].field], layout.keys[i], buffer, out[i]);
}

std::int64_t DataFile::Impl::nextPosition(bool& failed) {
    // Callers must test failed and not the value: a storage error returns 0, but running past the
    // limit returns the position that was refused.
    failed = false;
    std::int64_t pos = 0;
    if (!engine->nextPosition(pos)) {
        failStorage();
        failed = true;
        return 0;
    }
    // Positions are carried in 64 bits but kept within a signed 32-bit range: 2147483647 is still
    // given out, 2147483648 is refused.
    if (pos > std::numeric_limits<std::int32_t>::max()) {
        failStorage(std::string(layout.fileName) + " has no record positions left");
        failed = true;
    }
    return pos;
}

// The position goes into the sealing, so it must be settled before the call. On failure the error
// code is set and the transaction is left for the caller to end. The sealed body stays in
// sealScratch, where addRecord picks it up for a placeholder's mark.
bool DataFile::Impl::insertRow(std::int64_t pos) {
    computeKeys(keyScratch);
    sealBody(cipherKey, layout.prefix, pos, {buffer, layout.recordLength}, sealScratch);
    switch (engine->insert(pos, keyScratch, sealScratch)) {
    case Written::Done: return true;
    case Written::Duplicate: return fail(DUPLICATE_KEY), false;
    case Written::Failed: break;
    }
    return failStorage(), false;
}

void DataFile::add() {
    // bulkAdd sends the call back here when no load is running; both test the same flag, so the
    // two cannot call each other endlessly.
    if (impl_->bulk) return bulkAdd();
    impl_->addRecord(false);
}

// Goes straight to addRecord and not through add, so during a bulk load it is refused with
// ACCESS_DENIED instead of becoming a bulk add.
void DataFile::addPlaceholder() { impl_->addRecord(true); }

void DataFile::Impl::addRecord(bool placeholder) {
    Impl& d = *this;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (d.bulk) return d.fail(ACCESS_DENIED);
    if (!d.begin()) return;
    bool failed = false;
    // Asked for inside the transaction that inserts the row, as the engine requires for its
    // writing calls.
    const std::int64_t pos = d.nextPosition(failed);
    if (failed || !d.insertRow(pos)) return d.rollback();
    if (placeholder && !d.engine->markPlaceholder(pos, d.env.stationId(), d.sealScratch))
        return d.failStorage(), d.rollback();
    if (!d.commit()) return;
    d.forgetReads();
    // The cursor moves only once the commit has succeeded; a failed add leaves the current record
    // as it was.
    d.current = d.lastPointer = pos;
    d.ok();
}

void DataFile::put() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (d.current == 0) return d.fail(NO_CURRENT_RECORD);
    const std::int64_t pos = d.current;
    // During a bulk load the load's own transaction is already open, so put neither begins, rolls
    // back nor commits one.
    if (!d.bulk && !d.begin()) return;
    auto abandon = [&] {
        if (!d.bulk) d.rollback();
    };
    bool failed = false;
    const bool allowed = d.mayWrite(pos, failed);
    if (failed) return abandon();
    // The hold test runs inside the transaction, before anything is written. RECORD_HELD is set
    // after the rollback, so it is the last code recorded.
    if (!allowed) return abandon(), d.fail(RECORD_HELD);

    // Compare with the key columns as stored now, not as read: another station may have
    // changed the record since, and the columns must always match the body written.
    d.computeKeys(d.keyScratch);
    const Found found = d.engine->keysAt(pos, d.keyScratch, d.storedScratch);
    if (found == Found::No) return abandon(), d.fail(RECORD_NOT_FOUND);
    if (found == Found::Failed) return d.failStorage(), abandon();
    // One bit for each key whose stored value differs: with three keys of which only the second
    // changed, the mask is 2 and the engine rewrites that column alone. The body is rewritten even
    // when the mask is 0.
    std::uint32_t changed = 0;
    for (std::size_t i = 0; i < d.layout.keys.size(); ++i)
        if (!sameKeyValue(d.storedScratch[i], d.keyScratch[i])) changed |= 1u << i;
    sealBody(d.cipherKey, d.layout.prefix, pos, {d.buffer, d.layout.recordLength}, d.sealScratch);
    switch (d.engine->update(pos, changed, d.keyScratch, d.sealScratch)) {
    case Written::Done: break;
    case Written::Duplicate: return abandon(), d.fail(DUPLICATE_KEY);
    case Written::Failed: return d.failStorage(), abandon();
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
    // Unlike put, a delete has no path through a running bulk load and is refused.
    if (d.bulk) return d.fail(ACCESS_DENIED);
    const std::int64_t pos = d.current;
    if (!d.begin()) return;
    bool failed = false;
    const bool allowed = d.mayWrite(pos, failed);
    if (failed) return d.rollback();
    if (!allowed) return d.rollback(), d.fail(RECORD_HELD);
    const Found found = d.engine->remove(pos);
    if (found == Found::Failed) return d.failStorage(), d.rollback();
    if (found == Found::No) return d.rollback(), d.fail(RECORD_NOT_FOUND);
    if (!d.commit()) return;
    d.wrote(pos);
    d.forgetReads();
    // Zero means no current record, so a put or another del straight after this one gets
    // NO_CURRENT_RECORD.
    d.current = 0;
    d.ok();
}

bool DataFile::duplicate(int key) {
    Impl& d = *impl_;
    const KeyDesc& k = d.declaredKey(key);
    if (!d.open) return d.fail(FILE_NOT_OPEN), false;
    KeyValue value;
    keyValueOf(d.layout.fields[k.field], k, d.buffer, value);
    d.ok();
    // A null key value never counts as a duplicate, and the index is not asked.
    if (value.null) return false;
    // The current record is left out of the search, so a record being changed does not clash with
    // itself. A false result also comes back on a storage error; the error code tells the two
    // apart.
    const Found found = d.engine->findOther(key, value, d.current);
    if (found == Found::Failed) return d.failStorage(), false;
    return found == Found::Yes;
}

// --- bulk loading

void DataFile::beginBulk() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (d.bulk) return d.ok();
    // A companion joins its host's load only if the host's load is already running at this point.
    d.bulkJoined = d.host && d.host->bulk;
    std::int64_t count = 0;
    if (!d.engine->count(count)) return d.failStorage();
    // Indexes are dropped only for an empty file; one that already holds records keeps them during
    // the load.
    d.bulkIndexesDropped = count == 0;
    if (!d.engine->beginBulk(d.bulkJoined, d.bulkIndexesDropped))
        return d.failStorage(), d.engine->abandonBulk(d.bulkJoined);
    bool failed = false;
    // Asked for once; bulkAdd then counts up from it in memory without going back to the engine.
    d.bulkNextPos = d.nextPosition(failed);
    if (failed) return d.engine->abandonBulk(d.bulkJoined);
    // Set last, so a start that failed leaves the file outside bulk mode.
    d.bulk = true;
    d.ok();
}

void DataFile::bulkAdd() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (!d.bulk) return add();
    // The counter advances without nextPosition, so its limit is tested again here: after record
    // 2147483647 the next add is refused.
    if (d.bulkNextPos > std::numeric_limits<std::int32_t>::max())
        return d.failStorage(std::string(d.layout.fileName) + " has no record positions left");
    // A failed insert leaves the counter where it was and the load open, to be ended by commitBulk
    // or abandonBulk.
    if (!d.insertRow(d.bulkNextPos)) return;
    d.current = d.lastPointer = d.bulkNextPos++;
    d.ok();
}

void DataFile::commitBulk() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (!d.bulk) return d.ok();
    // Cleared before the outcome is known, so the load is over for this file whether endBulk
    // succeeds or not.
    d.bulk = false;
    const Written result = d.engine->endBulk(d.bulkJoined, d.bulkIndexesDropped);
    d.bulkJoined = false;
    d.forgetReads();
    // Where the indexes were dropped, a value loaded twice may come to light only here, when they
    // are made again.
    if (result == Written::Duplicate) return d.fail(DUPLICATE_KEY);
    if (result == Written::Failed) return d.failStorage();
    d.ok();
}

void DataFile::abandonBulk() {
    Impl& d = *impl_;
    if (!d.bulk) return d.ok();
    d.bulk = false;
    d.engine->abandonBulk(d.bulkJoined);
    d.bulkJoined = false;
    d.forgetReads();
    // The current record may be one that the abandoned load had added, so the cursor is not kept.
    d.current = 0;
    d.ok();
}

bool DataFile::inBulk() const { return impl_->bulk; }

}  // namespace zor::files
