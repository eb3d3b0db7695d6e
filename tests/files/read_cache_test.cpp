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
    EXPECT_EQ(cache.keyLookup(1, number), 70);
    EXPECT_EQ(cache.keyLookup(1, text), 0);
    EXPECT_EQ(cache.keyLookup(2, number), std::nullopt);
    EXPECT_EQ(cache.keyLookup(2, text), std::nullopt);
    cache.clear();
    EXPECT_EQ(cache.keyLookup(1, number), std::nullopt);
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
    for (std::int64_t n : values) EXPECT_EQ(cache.keyLookup(3, valueOf(n)), std::nullopt) << n;
    for (std::size_t i = 0; i < std::size(values); ++i)
        cache.putKeyLookup(3, valueOf(values[i]), static_cast<std::int64_t>(i));
    cache.putKeyLookup(0, valueOf(1), 99);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(cache.keyLookup(3, valueOf(values[i])), static_cast<std::int64_t>(i))
            << values[i] << (i == 0 ? " (0: known to have none)" : "");
    }
    EXPECT_EQ(cache.keyLookup(0, valueOf(1)), 99);
    EXPECT_EQ(cache.keyLookup(0, valueOf(2)), std::nullopt);
    EXPECT_EQ(cache.keyLookup(5, valueOf(1)), std::nullopt) << "a key never looked up by a code";
    cache.clear();
    for (std::int64_t n : values) EXPECT_EQ(cache.keyLookup(3, valueOf(n)), std::nullopt) << n;
}

// A code's record straight from its look-up: only the record put for the position the code
// was found at, never one that took its slot over, and nothing for a code not looked up,
// known to have none, or found beyond 32 bits (kept by hash).
TEST(ReadCache, ACodeLeadsToItsRecordOnlyWhileTheRecordIsThere) {
    ReadCache cache = smallCache();
    auto code = [](std::int64_t n) {
        KeyValue v;
        v.number = n;
        return v;
    };
    cache.putRecord(1, imageOf(1));
    cache.putKeyLookup(2, code(-5), 1);  // looked up after its record was cached
    cache.putKeyLookup(2, code(6), 2);   // looked up before
    cache.putRecord(2, imageOf(2));
    cache.putKeyLookup(2, code(7), 0);  // known to have none
    cache.putKeyLookup(2, code(8), std::int64_t{1} << 33);
    struct Case {
        std::int64_t code;
        std::int64_t pos;  // 0: nothing given
    };
    const Case cases[] = {{-5, 1}, {6, 2}, {7, 0}, {8, 0}, {9, 0}};
    for (const Case& c : cases) {
        std::int64_t pos = -1;
        const unsigned char* r = cache.codeRecord(2, c.code, pos);
        if (c.pos == 0) {
            EXPECT_EQ(r, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.code;
        EXPECT_EQ(pos, c.pos) << c.code;
        EXPECT_EQ(std::vector<unsigned char>(r, r + RECORD), imageOf(c.pos)) << c.code;
    }
    EXPECT_EQ(cache.keyLookup(2, code(8)), std::int64_t{1} << 33);
    std::int64_t pos = 0;
    EXPECT_EQ(cache.codeRecord(3, -5, pos), nullptr) << "another key";

    // Records 3..6 take the four slots: a code's slot may hold another record now.
    for (std::int64_t p = 3; p <= 6; ++p) cache.putRecord(p, imageOf(p));
    for (std::int64_t c : {-5, 6}) EXPECT_EQ(cache.codeRecord(2, c, pos), nullptr) << c;
    EXPECT_EQ(cache.keyLookup(2, code(6)), 2) << "the look-up itself stays";
    cache.clear();
    cache.putRecord(1, imageOf(1));
    cache.putKeyLookup(2, code(-5), 1);
    EXPECT_NE(cache.codeRecord(2, -5, pos), nullptr) << "after a clear the slots hold again";
}

}  // namespace
}  // namespace zor::files::testing
