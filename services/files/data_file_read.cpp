// Reading: the key cursor (set, next, previous, skip, eof, bof) with its read-ahead, and
// the direct reads by key and by position through the read cache.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "services/files/data_file_impl.hpp"

namespace zor::files {
namespace {

constexpr int FIRST_BATCH = 16;
constexpr int LARGEST_BATCH = 512;
// A batch this long belongs to a scan: its rows are deciphered ahead on the worker. Shorter
// ones (a browse page, a step or two) are deciphered as they are taken.
constexpr std::size_t DECIPHER_AHEAD_FROM = 64;

bool sameBound(const Bound& a, const Bound& b) {
    if (a.kind != b.kind) return false;
    if (a.kind != Bound::Point) return true;
    return a.pos == b.pos && a.value.text == b.value.text &&
           (a.value.text ? a.value.bytes == b.value.bytes : a.value.number == b.value.number);
}

Bound pointAt(const KeyValue& value, std::int64_t pos) {
    Bound b;
    b.kind = Bound::Point;
    b.value = value;
    b.pos = pos;
    return b;
}

// In place, so that a walk reuses the bound's text storage instead of allocating.
void setPoint(Bound& b, const KeyValue& value, std::int64_t pos) {
    b.kind = Bound::Point;
    copyKeyValue(b.value, value);
    b.pos = pos;
}

Bound endBound(Bound::Kind kind) {
    Bound b;
    b.kind = kind;
    return b;
}

}  // namespace

bool DataFile::Impl::decipher(std::int64_t pos, std::span<const unsigned char> sealed, unsigned char* out) {
    if (!openBody(cipherKey, layout.prefix, pos, sealed, {out, layout.recordLength})) {
        failDamaged(pos);
        return false;
    }
    return true;
}

bool DataFile::Impl::decipherAhead(std::size_t want) {
    if (want < DECIPHER_AHEAD_FROM) return false;
    // The rows stay where they are while the worker reads them: the seek fills them in place.
    if (batch.rows.size() < want) batch.rows.resize(want);
    batchDecipher.start(want, layout.recordLength, [this](std::size_t i, unsigned char* image) {
        const Row& row = batch.rows[i];
        return openBody(cipherKey, layout.prefix, row.pos, row.body, {image, layout.recordLength});
    });
    return true;
}

bool DataFile::Impl::imageHoldsKeyValue(int key, const KeyValue& foundBy, const unsigned char* image) {
    if (key == RECORD_ORDER) return true;  // the position is sealed with the body
    const KeyDesc& k = layout.keys[static_cast<std::size_t>(key)];
    return recordHoldsKeyValue(layout.fields[k.field], k, image, foundBy);
}

std::string foundByText(const FileLayout& layout, int key) {
    return ": it does not hold the " + std::string(layout.keys[static_cast<std::size_t>(key)].name) +
           " it was found by";
}

bool DataFile::Impl::holdsKeyValue(int key, const KeyValue& foundBy, std::int64_t pos) {
    if (imageHoldsKeyValue(key, foundBy, buffer)) return true;
    failNotFoundBy(pos, key, foundBy);
    return false;
}

bool DataFile::Impl::decipherRow(const Row& row) {
    const auto i = static_cast<std::size_t>(&row - batch.rows.data());
    if (batchDecipher.running() && batchDecipher.claim(i) == BatchDecipher::Claim::Ready) {
        std::memcpy(buffer, batchDecipher.image(i), layout.recordLength);
    } else if (!decipher(row.pos, row.body, buffer)) {
        return false;  // also the error when the worker failed
    }
    return holdsKeyValue(batch.key, row.key, row.pos);
}

bool DataFile::Impl::seek(Dir dir, const Bound& from) {
    batchDecipher.stop();  // the rows are about to be overwritten
    batch.valid = false;
    batch.dir = dir;
    batch.key = cursor.key;
    batch.count = 0;
    batch.next = 0;
    batch.resume = from;
    const int want = batch.size;
    const bool ahead = !batch.scanOpening && decipherAhead(static_cast<std::size_t>(want));
    batch.scanOpening = false;
    // A walk that goes on after a full batch asks for the next, larger one: the storage may
    // start on it (a browse that goes elsewhere lets it go).
    const int then = batch.steady ? want : std::min(want * 2, LARGEST_BATCH);
    if (!engine->seek(cursor.key, dir, from, want, then, batch.rows, batch.count,
                      ahead ? rowsArrived : noRowsArrived)) {
        batchDecipher.stop();
        batch.count = 0;
        failStorage();
        return false;
    }
    rowsFetched += static_cast<std::int64_t>(batch.count);
    batch.reachedEnd = batch.count < static_cast<std::size_t>(want);
    batch.valid = true;
    // After the next batch is asked for: a server starts on it at once, not after the wake.
    if (ahead) batchDecipher.complete(batch.count);
    return true;
}

// The first record from `from` on in the direction (inclusive), or nullptr; error is set
// when the storage failed.
const Row* DataFile::Impl::fetch(Dir dir, const Bound& from) {
    error = OK;
    const bool walking = batch.valid && batch.dir == dir && batch.key == cursor.key;
    if (walking && (sameBound(batch.resume, from) || retakeLast(from))) {
        if (batch.next < batch.count) return &batch.rows[batch.next];
        if (batch.reachedEnd) return nullptr;
        if (!batch.steady) batch.size = std::min(batch.size * 2, LARGEST_BATCH);
    } else {
        batch.size = cursor.scan ? LARGEST_BATCH : FIRST_BATCH;
        batch.scanOpening = cursor.scan;
        batch.steady = false;
    }
    if (!seek(dir, from)) return nullptr;
    return batch.count ? &batch.rows[0] : nullptr;
}

// A walk that is set again at the row it took last (a browse reads the row at the edge of its
// page again before it moves on) goes on in its batch from that row: the rows of a batch follow
// one another in key order and the batch is dropped whenever the file changes, so the seek
// would find the same rows. Its batches then keep their size, as a browse takes a page at a time.
const Row* DataFile::Impl::retakeLast(const Bound& from) {
    if (from.kind != Bound::Point || batch.next == 0) return nullptr;
    const Row& last = batch.rows[batch.next - 1];
    if (from.pos != last.pos || !sameKeyValue(from.value, last.key)) return nullptr;
    --batch.next;
    setPoint(batch.resume, last.key, last.pos);
    batch.steady = true;
    return &last;
}

void DataFile::Impl::taken(const Row& row) {
    ++batch.next;
    setPoint(batch.resume, row.key, batch.dir == Dir::Forward ? row.pos + 1 : row.pos - 1);
}

// A step back while walking forward (SKIP -1 after NEXT, as a report does to read the record
// it stopped at again) is served from the forward batch when the batch shows the record before
// `from` for certain: the rows of a batch follow one another in key order, and the batch is
// dropped whenever the file changes. The row is given back to the batch, so that the next
// NEXT takes it again and the walk goes on without a seek. nullptr: the batch cannot tell.
const Row* DataFile::Impl::untakeBefore(const Bound& from) {
    if (!batch.valid || batch.dir != Dir::Forward || batch.key != cursor.key || batch.next == 0 ||
        from.kind != Bound::Point)
        return nullptr;
    const std::size_t k = batch.next - 1;
    const Row& last = batch.rows[k];
    const bool atLast = from.pos == last.pos && from.value == last.key;  // just after taking it
    const bool beforeNext = batch.next < batch.count && from.pos == batch.rows[batch.next].pos - 1 &&
                            from.value == batch.rows[batch.next].key;  // after giving the next one back
    if (!atLast && !beforeNext) return nullptr;
    batch.next = k;
    setPoint(batch.resume, last.key, last.pos);
    return &last;
}

void DataFile::Impl::setStepBounds(Dir dir, const KeyValue& value, std::int64_t pos) {
    setPoint(cursor.readNext, value, pos + 1);
    setPoint(cursor.readPrev, value, pos - 1);
    setPoint(cursor.skipForward, value, dir == Dir::Forward ? pos + 1 : pos);
    setPoint(cursor.skipBack, value, dir == Dir::Forward ? pos : pos - 1);
}

void DataFile::Impl::settleCursor() {
    if (!cursor.onBatch) return;
    cursor.onBatch = false;
    const Row& row = batch.rows[batch.next - 1];  // the row the walk took last
    setStepBounds(batch.dir, row.key, row.pos);
}

const Row* DataFile::Impl::fetchAtBounds(Dir dir) {
    settleCursor();
    return fetch(dir, dir == Dir::Forward ? cursor.readNext : cursor.readPrev);
}

void DataFile::Impl::readStep(Dir dir) {
    if (!open) return fail(FILE_NOT_OPEN);
    if (!cursor.set) return fail(NO_CURRENT_RECORD);
    if (!refreshVersion()) return;
    const Row* row = fetchAtCursor(dir);
    if (!row) {
        if (error == OK) fail(RECORD_NOT_FOUND);
        return;
    }
    const std::int64_t pos = row->pos;
    if (!holdArmed) {
        const bool damaged = !decipherRow(*row);
        taken(*row);
        cursor.onBatch = true;
        // A damaged record is passed like any other, so that the walk goes on after it.
        if (damaged) return failDamaged(pos, cursor.key, &row->key);
    } else {
        settleCursor();
        KeyValue& value = stepValue;
        copyKeyValue(value, row->key);
        bool damaged = false;
        if (!holdAndRead(pos, &value, cursor.key)) {
            if (error != DAMAGED_RECORD) return;
            damaged = true;
        }
        setStepBounds(dir, value, pos);
        if (damaged) return failDamaged(pos, cursor.key, &value);
    }
    current = lastPointer = pos;
    ++recordsRead;
    ok();
}

// A record read a moment ago by the walk (a report reads the last printed order again by its
// position): the batch is dropped whenever the file changes, so its rows are as fresh as the
// cache. The rows taken last are looked at first.
const Row* DataFile::Impl::batchRowAt(std::int64_t pos) const {
    if (!batch.valid) return nullptr;
    for (std::size_t i = std::min(batch.next + 1, batch.count); i-- > 0;)
        if (batch.rows[i].pos == pos) return &batch.rows[i];
    for (std::size_t i = batch.next + 1; i < batch.count; ++i)
        if (batch.rows[i].pos == pos) return &batch.rows[i];
    return nullptr;
}

void DataFile::Impl::readDirect(std::int64_t pos) {
    if (holdArmed) {
        if (holdAndRead(pos, nullptr, 0)) {
            current = lastPointer = pos;
            ok();
        }
        return;
    }
    if (const Row* row = batchRowAt(pos)) {
        // The worker may have deciphered it already.
        const auto i = static_cast<std::size_t>(row - batch.rows.data());
        if (batchDecipher.running() && batchDecipher.ready(i))
            std::memcpy(buffer, batchDecipher.image(i), layout.recordLength);
        else if (!decipher(pos, row->body, buffer)) return;
    } else if (const auto* plain = cache.record(pos)) {
        std::memcpy(buffer, plain, layout.recordLength);
    } else {
        const Found found = engine->rowAt(pos, bodyScratch);
        if (found == Found::No) return fail(RECORD_NOT_FOUND);
        if (found == Found::Failed) return failStorage();
        ++rowsFetched;
        if (!decipher(pos, bodyScratch, buffer)) return;
        cache.putRecord(pos, {buffer, layout.recordLength});
    }
    current = lastPointer = pos;
    ++recordsRead;
    ok();
}

void DataFile::set(int key) {
    Impl& d = *impl_;
    if (key != RECORD_ORDER && (key < 0 || static_cast<std::size_t>(key) >= d.layout.keys.size()))
        throw std::out_of_range("no key " + std::to_string(key) + " in " + std::string(d.layout.fileName));
    d.cursor.set = true;
    d.cursor.key = key;
    d.cursor.scan = false;
    d.cursor.onBatch = false;
    d.cursor.readNext = d.cursor.skipForward = endBound(Bound::Start);
    d.cursor.readPrev = d.cursor.skipBack = endBound(Bound::End);
    d.open ? d.ok() : d.fail(FILE_NOT_OPEN);
}

void DataFile::setForScan(int key) {
    set(key);
    impl_->cursor.scan = true;
}

void DataFile::setAt(int key) {
    set(key);
    Impl& d = *impl_;
    KeyValue value;
    if (key == RECORD_ORDER) {
        value.number = d.lastPointer;
    } else {
        const KeyDesc& k = d.layout.keys[static_cast<std::size_t>(key)];
        keyValueOf(d.layout.fields[k.field], k, d.buffer, value, true);
    }
    d.cursor.readNext = d.cursor.skipForward = pointAt(value, LOWEST_POS);
    d.cursor.readPrev = d.cursor.skipBack = pointAt(value, HIGHEST_POS);
}

void DataFile::setAt(int key, std::int32_t pos) {
    set(key);
    Impl& d = *impl_;
    KeyValue value;
    if (key == RECORD_ORDER) {
        value.number = pos;
    } else {
        const KeyDesc& k = d.layout.keys[static_cast<std::size_t>(key)];
        keyValueOf(d.layout.fields[k.field], k, d.buffer, value, true);
    }
    d.cursor.readNext = d.cursor.skipForward = d.cursor.readPrev = d.cursor.skipBack = pointAt(value, pos);
}

bool DataFile::awaitChange(std::chrono::milliseconds limit) {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN), false;
    bool failed = false;
    const bool changed = d.engine->awaitChange(static_cast<int>(limit.count()), failed);
    if (failed) return d.failStorage(), false;
    d.ok();
    return changed;
}

std::int64_t DataFile::recordsRead() const { return impl_->recordsRead; }
std::int64_t DataFile::rowsFetched() const { return impl_->rowsFetched; }
std::int64_t DataFile::roundTrips() const { return impl_->engine->roundTrips(); }
bool DataFile::connectionLost() const { return (impl_->host ? impl_->host : impl_.get())->lostConnection; }

void DataFile::next() { impl_->readStep(Dir::Forward); }
void DataFile::previous() { impl_->readStep(Dir::Back); }

void DataFile::skip(int n) {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (!d.cursor.set) return d.fail(NO_CURRENT_RECORD);
    if (n == 0) return d.ok();
    if (!d.refreshVersion()) return;
    d.settleCursor();
    const Dir dir = n > 0 ? Dir::Forward : Dir::Back;
    Bound from = dir == Dir::Forward ? d.cursor.skipForward : d.cursor.skipBack;
    bool moved = false;
    std::int64_t pos = 0;
    KeyValue value;
    for (int i = 0; i < std::abs(n); ++i) {
        if (dir == Dir::Back) {
            if (const Row* row = d.untakeBefore(from)) {
                moved = true;
                pos = row->pos;
                value = row->key;
                setPoint(from, row->key, row->pos - 1);
                continue;
            }
        }
        const Row* row = d.fetch(dir, from);
        if (!row) {
            if (d.error != OK) return;
            break;
        }
        moved = true;
        pos = row->pos;
        value = row->key;
        d.taken(*row);
        from = d.batch.resume;
    }
    if (moved) {
        // Forward: the cursor sits after the last record skipped; back: before it.
        const std::int64_t after = dir == Dir::Forward ? pos : pos - 1;
        d.cursor.readNext = d.cursor.skipForward = pointAt(value, after + 1);
        d.cursor.readPrev = d.cursor.skipBack = pointAt(value, after);
    }
    d.ok();
}

bool DataFile::eof() {
    Impl& d = *impl_;
    if (!d.open || !d.cursor.set || !d.refreshVersion()) return true;
    return d.fetchAtCursor(Dir::Forward) == nullptr;
}

bool DataFile::bof() {
    Impl& d = *impl_;
    if (!d.open || !d.cursor.set || !d.refreshVersion()) return true;
    return d.fetchAtCursor(Dir::Back) == nullptr;
}

const unsigned char* DataFile::Impl::readAside(std::int64_t pos) {
    const Found found = engine->rowAt(pos, bodyScratch);
    if (found == Found::No) return fail(RECORD_NOT_FOUND), nullptr;
    if (found == Found::Failed) return failStorage(), nullptr;
    ++rowsFetched;
    lookedUp.resize(layout.recordLength);
    if (!openBody(cipherKey, layout.prefix, pos, bodyScratch, lookedUp)) return failDamagedAside(pos), nullptr;
    cache.putRecord(pos, lookedUp);
    return lookedUp.data();
}

const unsigned char* DataFile::Impl::lookUp(int key, const KeyValue& value, std::int64_t& pos) {
    pos = 0;
    if (value.null) return fail(RECORD_NOT_FOUND), nullptr;
    if (ReadCache::isCode(value))
        if (const unsigned char* plain = cache.codeRecord(key, value.number, pos)) return ok(), plain;
    if (const auto known = cache.keyLookup(key, value)) {
        pos = *known;
        if (pos == 0) return fail(RECORD_NOT_FOUND), nullptr;
        if (const unsigned char* plain = cache.record(pos)) return ok(), plain;
        const unsigned char* image = readAside(pos);
        if (image) ok();
        return image;
    }
    // A held read reads the record afresh once it holds it: nothing of it goes into the cache.
    if (const int want = aroundWanted(value); want > 0 && key != RECORD_ORDER && !holdArmed)
        return lookUpAround(key, value, pos, want);
    const Found found = engine->findEqual(key, value, pos, bodyScratch);
    if (found == Found::Failed) return failStorage(), nullptr;
    if (found == Found::Yes) {
        ++rowsFetched;
        lookedUp.resize(layout.recordLength);
        // A record that does not hold the value is not the one asked for, nor one to cache.
        if (!openBody(cipherKey, layout.prefix, pos, bodyScratch, lookedUp)) return failDamagedAside(pos), nullptr;
        if (!imageHoldsKeyValue(key, value, lookedUp.data())) {
            failDamagedAside(pos);
            errorText += foundByText(layout, key);
            return nullptr;
        }
        // A held read reads the record afresh once it holds it.
        if (!holdArmed) cache.putRecord(pos, lookedUp);
    } else {
        pos = 0;
    }
    cache.putKeyLookup(key, value, pos);
    if (pos == 0) return fail(RECORD_NOT_FOUND), nullptr;
    ok();
    return lookedUp.data();
}

void DataFile::get(int key) {
    Impl& d = *impl_;
    const KeyDesc& k = d.declaredKey(key);
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (!d.refreshVersion()) return;
    KeyValue& value = d.findValue;
    keyValueOf(d.layout.fields[k.field], k, d.buffer, value);
    std::int64_t pos = 0;
    const unsigned char* image = d.lookUp(key, value, pos);
    if (!image) {
        if (d.error == DAMAGED_RECORD) {
            // As a read into the buffer: blank but for the value it was found by, nothing current.
            std::string text = std::move(d.errorText);
            d.failDamaged(pos, key, &value);
            d.errorText = std::move(text);
        }
        return;
    }
    if (d.holdArmed) return d.readDirect(pos);
    std::memcpy(d.buffer, image, d.layout.recordLength);
    d.current = d.lastPointer = pos;
    ++d.recordsRead;
    d.ok();
}

const unsigned char* DataFile::find(int key, std::int64_t number) {
    Impl& d = *impl_;
    const KeyDesc& k = d.numberKey(key);
    if (!d.open) return d.fail(FILE_NOT_OPEN), nullptr;
    if (!d.refreshVersion()) return nullptr;
    KeyValue& value = d.findValue;
    value.text = false;
    value.bytes.clear();
    value.number = number;
    value.null = number == 0 && k.leaveOutEmpty;
    std::int64_t pos = 0;
    return d.lookUp(key, value, pos);
}

const unsigned char* DataFile::readAhead(std::size_t n) const {
    const Impl& d = *impl_;
    if (n == 0 || !d.batch.valid || d.batch.dir != Dir::Forward || d.batch.next == 0 || !d.batchDecipher.running())
        return nullptr;
    const std::size_t i = d.batch.next - 1 + n;  // batch.next: the row NEXT takes
    if (i >= d.batch.count || !d.batchDecipher.ready(i)) return nullptr;
    return d.batchDecipher.image(i);
}

void DataFile::prefetchLookUp(int key, std::int64_t number) const { impl_->cache.prefetchCodeEntry(key, number); }

void DataFile::prefetchFound(int key, std::int64_t number, std::size_t offset, std::size_t length) const {
    impl_->cache.prefetchCodeRecord(key, number, offset, length);
}

void DataFile::getAt(std::int32_t pos) {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (!d.refreshVersion()) return;
    if (pos <= 0) {
        // Reading position 0 is how a procedure says "no current record": pointer() is 0 after.
        d.current = d.lastPointer = 0;
        return d.fail(RECORD_NOT_FOUND);
    }
    d.readDirect(pos);
}

}  // namespace zor::files
