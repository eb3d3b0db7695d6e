// A look-up by a key that the read cache cannot answer, on an engine where every call is a
// round trip: the records that follow the value in the key's order come in the same call and
// go into the cache, so that the look-ups of a report that takes accounts in code order, or
// all of them at random, cost a call per batch instead of one per account. The cache is
// emptied whenever the file may have changed, so what came along is as fresh as the record.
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

const unsigned char* DataFile::Impl::lookUpAround(int key, const KeyValue& value, std::int64_t& pos, int want) {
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
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = aroundRows[i];
        const bool firstOfValue = i == 0 || !sameKeyValue(aroundRows[i - 1].key, row.key);
        if (firstOfValue && codes && !row.key.text) {
            cache.putNoCodes(key, firstUnknownCode, row.key.number - 1);
            firstUnknownCode = row.key.number + 1;
        }
        const bool asked = i == 0 && sameKeyValue(row.key, value);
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

}  // namespace zor::files
