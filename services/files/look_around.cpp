// A look-up by a key that the read cache cannot answer, on an engine where every call is a
// round trip: the records that follow the value in the key's order come in the same call and
// go into the cache, so that the look-ups of a report that takes accounts in code order, or
// all of them at random, cost a call per batch instead of one per account. The cache is
// emptied whenever the file may have changed, so what came along is as fresh as the record.
#include <algorithm>
#include <cstring>

#include "services/files/data_file_impl.hpp"

namespace zor::files {
namespace {

// In the data directory one look-up is cheap, but each is a read transaction of its own (lock
// calls and a look at the file): once many codes were asked that the cache did not know, as
// a report asks an account for every order, the codes around come along too. A short report
// that asks for a few accounts reads only those.
constexpr std::size_t LOCAL_MISSES_BEFORE_AROUND = 256;
constexpr int LOCAL_AROUND = 64;

}  // namespace

int DataFile::Impl::aroundWanted(const KeyValue& value) {
    if (const int want = engine->lookAround(); want > 0) return want;
    if (!ReadCache::isCode(value)) return 0;
    return cache.countCodeMiss() > LOCAL_MISSES_BEFORE_AROUND ? LOCAL_AROUND : 0;
}

const unsigned char* DataFile::Impl::lookUpAround(int key, const KeyValue& value, std::int64_t& pos, int want,
                                                  std::span<const std::int64_t> only) {
    pos = 0;
    Bound from;
    from.kind = Bound::Point;
    from.value = value;
    from.pos = LOWEST_POS;
    std::size_t count = 0;
    if (!engine->seek(key, Dir::Forward, from, want, 0, aroundRows, count, noRowsArrived)) return failStorage(), nullptr;
    rowsFetched += static_cast<std::int64_t>(count);
    // Codes between the values found are held by no record: known without asking again.
    const bool codes = ReadCache::isCode(value);
    std::int64_t firstUnknownCode = value.number;
    bool damagedAsked = false, askedWrongly = false;
    lookedUp.resize(layout.recordLength);
    aroundImage.resize(layout.recordLength);
    auto wanted = only.begin();
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = aroundRows[i];
        const bool firstOfValue = i == 0 || !sameKeyValue(aroundRows[i - 1].key, row.key);
        if (firstOfValue && codes && !row.key.text) {
            cache.putNoCodes(key, firstUnknownCode, row.key.number - 1);
            firstUnknownCode = row.key.number + 1;
        }
        const bool asked = i == 0 && sameKeyValue(row.key, value);
        // Not deciphered for nothing: its value stays unknown to the cache.
        if (!only.empty() && !asked) {
            while (wanted != only.end() && *wanted < row.key.number) ++wanted;
            if (row.key.text || row.key.null || wanted == only.end() || *wanted != row.key.number) continue;
        }
        // One the cache holds already needs no deciphering: it is as fresh as this row.
        if (const unsigned char* cached = asked ? nullptr : cache.record(row.pos)) {
            if (firstOfValue && imageHoldsKeyValue(key, row.key, cached)) cache.putKeyLookup(key, row.key, row.pos);
            continue;
        }
        unsigned char* image = asked ? lookedUp.data() : aroundImage.data();
        // A damaged record, or one that does not hold its key value, is never cached.
        const bool opened = openBody(cipherKey, layout.prefix, row.pos, row.body, {image, layout.recordLength});
        const bool holds = opened && imageHoldsKeyValue(key, row.key, image);
        if (asked) {
            pos = row.pos;
            damagedAsked = !opened;
            askedWrongly = opened && !holds;
        }
        if (!holds) continue;
        cache.putRecord(row.pos, {image, layout.recordLength});
        if (firstOfValue) cache.putKeyLookup(key, row.key, row.pos);
    }
    if (codes && count < static_cast<std::size_t>(want)) cache.putNoCodes(key, firstUnknownCode, INT16_MAX);
    if (damagedAsked) return failDamagedAside(pos), nullptr;
    if (askedWrongly) {
        failDamagedAside(pos);
        errorText += foundByText(layout, key);
        return nullptr;
    }
    if (pos == 0) {
        cache.putKeyLookup(key, value, 0);
        return fail(RECORD_NOT_FOUND), nullptr;
    }
    ok();
    return lookedUp.data();
}

std::size_t DataFile::valuesAhead(std::span<std::int64_t> values) const {
    const Impl& d = *impl_;
    if (!d.batch.valid || d.batch.dir != Dir::Forward) return 0;
    std::size_t n = 0;
    for (std::size_t i = d.batch.next ? d.batch.next - 1 : 0; i < d.batch.count && n < values.size(); ++i) {
        const KeyValue& v = d.batch.rows[i].key;
        if (v.text) return 0;
        if (!v.null && (n == 0 || values[n - 1] != v.number)) values[n++] = v.number;
    }
    return n;
}

bool DataFile::lookUpCached(int key, std::int64_t number) const {
    KeyValue value;
    value.number = number;
    return impl_->cache.keyLookup(key, value).has_value();
}

void DataFile::lookUpAll(int key, std::span<const std::int64_t> values) {
    Impl& d = *impl_;
    d.numberKey(key);
    if (values.size() < 2) return;  // one look-up is one read either way
    const std::int64_t first = values.front(), width = values.back() - first + 1;
    // Far apart, most records between them would be read and deciphered for nothing.
    constexpr std::int64_t RECORDS_READ_PER_VALUE = 2;
    if (width <= 0 || width > RECORDS_READ_PER_VALUE * static_cast<std::int64_t>(values.size())) return;
    if (!d.open || d.holdArmed || !d.refreshVersion()) return;
    KeyValue& value = d.findValue;
    value.text = value.null = false;
    value.bytes.clear();
    value.number = first;
    if (d.cache.keyLookup(key, value)) return;
    std::int64_t pos = 0;
    const auto want = static_cast<int>(std::min<std::int64_t>(width, LOOK_UP_RANGE));
    // What the read met (a damaged record, none with the first value) the look-up meets again.
    if (d.lookUpAround(key, value, pos, want, values) || d.error == RECORD_NOT_FOUND || d.error == DAMAGED_RECORD) d.ok();
}

}  // namespace zor::files
