// The read cache on a budget of a few records: what it gives back is always the record put
// for that position, a full cache keeps the records read since it last made room, and the
// key look-ups tell numbers, texts and keys apart.
#include <gtest/gtest.h>

#include <vector>

#include "services/files/read_cache.hpp"

namespace zor::files::testing {
namespace {

constexpr std::size_t RECORD = 16;

std::vector<unsigned char> imageOf(std::int64_t pos) {
    return std::vector<unsigned char>(RECORD, static_cast<unsigned char>(pos));
}

// Room for four records of 16 bytes.
ReadCache smallCache() { return ReadCache(4 * (RECORD + 64)); }

TEST(ReadCache, GivesBackOnlyWhatWasPutAndStaysInItsBudget) {
    ReadCache cache = smallCache();
    for (std::int64_t pos = 1; pos <= 40; ++pos) {
        cache.putRecord(pos, imageOf(pos));
        if (pos % 3 == 0) cache.record(pos - 1);  // some read again
        EXPECT_LE(cache.bytes(), 4 * (RECORD + 64));
        for (std::int64_t p = 1; p <= pos; ++p) {
            if (const unsigned char* r = cache.record(p)) {
                ASSERT_EQ(std::vector<unsigned char>(r, r + RECORD), imageOf(p)) << p;
            }
        }
    }
    ASSERT_NE(cache.record(40), nullptr) << "the record put last is there";
}

// Positions of small files sit in a table, those of large files in a hash: the same cache
// whichever they are, also for a file whose positions run from one into the other.
TEST(ReadCache, PositionsOfLargeFilesAsOfSmallOnes) {
    for (std::int64_t first : {std::int64_t{1}, std::int64_t{65530}, std::int64_t{1} << 20}) {
        SCOPED_TRACE(first);
        ReadCache cache = smallCache();
        for (std::int64_t pos = first; pos < first + 12; ++pos) {
            cache.putRecord(pos, imageOf(pos));
            for (std::int64_t p = first; p <= pos; ++p) {
                if (const unsigned char* r = cache.record(p)) {
                    ASSERT_EQ(std::vector<unsigned char>(r, r + RECORD), imageOf(p)) << p;
                }
            }
        }
        ASSERT_NE(cache.record(first + 11), nullptr);
        EXPECT_EQ(cache.record(first), nullptr) << "gone to make room";
        cache.clear();
        EXPECT_EQ(cache.record(first + 11), nullptr);
    }
}

TEST(ReadCache, AFullCacheKeepsTheRecordsReadSinceItLastMadeRoom) {
    ReadCache cache = smallCache();
    for (std::int64_t pos = 1; pos <= 4; ++pos) cache.putRecord(pos, imageOf(pos));
    cache.putRecord(5, imageOf(5));  // a first round: every mark is cleared, 1 goes
    EXPECT_EQ(cache.record(1), nullptr);
    cache.record(3);
    cache.putRecord(6, imageOf(6));  // 2 not read again: it goes, 3 stays
    EXPECT_EQ(cache.record(2), nullptr);
    ASSERT_NE(cache.record(3), nullptr);
    cache.putRecord(3, imageOf(33));  // put again: replaced in place
    EXPECT_EQ(cache.record(3)[0], 33);
}

TEST(ReadCache, KeyLookUpsAreByKeyAndValue) {
    ReadCache cache;
    KeyValue number;
    number.number = 7;
    KeyValue text;
    text.text = true;
    text.bytes = std::string("\x07\0\0\0\0\0\0\0", 8);  // the bytes of the number 7
    cache.putKeyLookup(1, number, 70);
    cache.putKeyLookup(1, text, 0);  // known to have no record
    ASSERT_NE(cache.keyLookup(1, number), nullptr);
    EXPECT_EQ(*cache.keyLookup(1, number), 70);
    ASSERT_NE(cache.keyLookup(1, text), nullptr);
    EXPECT_EQ(*cache.keyLookup(1, text), 0);
    EXPECT_EQ(cache.keyLookup(2, number), nullptr);
    EXPECT_EQ(cache.keyLookup(2, text), nullptr);
    cache.clear();
    EXPECT_EQ(cache.keyLookup(1, number), nullptr);
}

// 16-bit codes have a table of their own; the values at its edges and just outside it are
// looked up as any number, and each key keeps its own.
TEST(ReadCache, CodeLookUpsAtTheEdgesOfSixteenBits) {
    ReadCache cache;
    const std::int64_t values[] = {-32769, -32768, -1, 0, 1, 32767, 32768, 70000};
    auto valueOf = [](std::int64_t n) {
        KeyValue v;
        v.number = n;
        return v;
    };
    for (std::int64_t n : values) EXPECT_EQ(cache.keyLookup(3, valueOf(n)), nullptr) << n;
    for (std::size_t i = 0; i < std::size(values); ++i)
        cache.putKeyLookup(3, valueOf(values[i]), static_cast<std::int64_t>(i));
    cache.putKeyLookup(0, valueOf(1), 99);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::int64_t* pos = cache.keyLookup(3, valueOf(values[i]));
        ASSERT_NE(pos, nullptr) << values[i];
        EXPECT_EQ(*pos, static_cast<std::int64_t>(i)) << values[i] << (i == 0 ? " (0: known to have none)" : "");
    }
    EXPECT_EQ(*cache.keyLookup(0, valueOf(1)), 99);
    EXPECT_EQ(cache.keyLookup(0, valueOf(2)), nullptr);
    EXPECT_EQ(cache.keyLookup(5, valueOf(1)), nullptr) << "a key never looked up by a code";
    cache.clear();
    for (std::int64_t n : values) EXPECT_EQ(cache.keyLookup(3, valueOf(n)), nullptr) << n;
}

}  // namespace
}  // namespace zor::files::testing
