// The key cursor: every row of the cursor table with duplicate values, EOF and BOF, record
// order, and long walks that cross the read-ahead batches in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "file_fixture.hpp"

namespace zor::files::testing {
namespace {

using data::ACC_NAMEKEY;

// Positions 1..6; in name order: ADAMS 2, ADAMS 6, BAKER 1, BAKER 3, baker 5, CLARK 4.
const char* const NAMES[] = {"BAKER", "ADAMS", "BAKER", "CLARK", "baker", "ADAMS"};

struct CursorCase {
    const char* what;
    int key;
    const char* at;          // nullptr: set(key); else setAt with this company
    int pos;                 // with `at`: 0 = no position given
    const char* steps;       // n next, p previous, < skip(-1), > skip(1)
    std::vector<int> reads;  // pointer after each n or p; 0 = RECORD NOT FOUND
};

class Cursor : public FileTestBase, public ::testing::WithParamInterface<std::tuple<Engine, CursorCase>> {
protected:
    Engine engine() const override { return std::get<0>(GetParam()); }
};

TEST_P(Cursor, ReadsWhatTheTableSays) {
    const CursorCase& c = std::get<1>(GetParam());
    std::int16_t code = 1;
    for (const char* name : NAMES) addAccount(code++, name);
    if (c.at == nullptr) {
        acc().set(c.key);
    } else {
        acc().clear();
        acc().rec.COMPANY = c.at;
        c.pos ? acc().setAt(c.key, c.pos) : acc().setAt(c.key);
    }
    std::vector<int> reads;
    for (const char* s = c.steps; *s; ++s) {
        switch (*s) {
        case 'n': acc().next(); break;
        case 'p': acc().previous(); break;
        case '<': acc().skip(-1); break;
        case '>': acc().skip(1); break;
        }
        if (*s == 'n' || *s == 'p') reads.push_back(acc().error() == OK ? acc().pointer() : 0);
        if (acc().error() != OK) {
            EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
        }
    }
    EXPECT_EQ(reads, c.reads) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cursor,
    // clang-format off
    ::testing::Combine(ENGINES, ::testing::Values(
        CursorCase{"set: next reads the first", ACC_NAMEKEY, nullptr, 0, "n", {2}},
        CursorCase{"set: previous reads the last", ACC_NAMEKEY, nullptr, 0, "p", {4}},
        CursorCase{"set: next to the end", ACC_NAMEKEY, nullptr, 0, "nnnnnnn", {2, 6, 1, 3, 5, 4, 0}},
        CursorCase{"set: previous to the start", ACC_NAMEKEY, nullptr, 0, "ppppppp", {4, 5, 3, 1, 6, 2, 0}},
        CursorCase{"setAt value: next reads the first equal", ACC_NAMEKEY, "baker", 0, "n", {1}},
        CursorCase{"setAt value: previous reads the last equal", ACC_NAMEKEY, "BAKER", 0, "p", {5}},
        CursorCase{"setAt value between: next", ACC_NAMEKEY, "B", 0, "n", {1}},
        CursorCase{"setAt value between: previous", ACC_NAMEKEY, "B", 0, "p", {6}},
        CursorCase{"setAt value above all: next", ACC_NAMEKEY, "ZZZ", 0, "n", {0}},
        CursorCase{"setAt value above all: previous", ACC_NAMEKEY, "ZZZ", 0, "p", {4}},
        CursorCase{"setAt value and position of a record: next", ACC_NAMEKEY, "BAKER", 3, "n", {3}},
        CursorCase{"setAt value and position of a record: previous", ACC_NAMEKEY, "BAKER", 3, "p", {3}},
        CursorCase{"setAt position between equals: next", ACC_NAMEKEY, "BAKER", 2, "n", {3}},
        CursorCase{"setAt position between equals: previous", ACC_NAMEKEY, "BAKER", 2, "p", {1}},
        CursorCase{"setAt position past the equals: next", ACC_NAMEKEY, "BAKER", 9, "n", {4}},
        CursorCase{"after next read r: next reads the one after", ACC_NAMEKEY, nullptr, 0, "nnn", {2, 6, 1}},
        CursorCase{"after next read r: previous reads the one before r", ACC_NAMEKEY, nullptr, 0, "nnnp", {2, 6, 1, 6}},
        CursorCase{"after previous read r: next reads the one after r", ACC_NAMEKEY, nullptr, 0, "ppn", {4, 5, 4}},
        CursorCase{"after previous read r: previous reads the one before", ACC_NAMEKEY, nullptr, 0, "ppp", {4, 5, 3}},
        CursorCase{"skip -1 after next read r: next reads r again", ACC_NAMEKEY, nullptr, 0, "nnn<n", {2, 6, 1, 1}},
        CursorCase{"skip -1 after next read r: previous reads the one before r", ACC_NAMEKEY, nullptr, 0, "nnn<p", {2, 6, 1, 6}},
        CursorCase{"skip -1 at the first record", ACC_NAMEKEY, nullptr, 0, "n<n", {2, 2}},
        CursorCase{"skip forward from the start", ACC_NAMEKEY, nullptr, 0, ">>n", {1}},
        CursorCase{"skip forward then previous", ACC_NAMEKEY, nullptr, 0, ">>p", {6}},
        CursorCase{"skip forward within equals", ACC_NAMEKEY, "BAKER", 0, ">>n", {5}},
        CursorCase{"past the end and back", ACC_NAMEKEY, "CLARK", 0, "nnp", {4, 0, 5}},
        CursorCase{"record order: next", RECORD_ORDER, nullptr, 0, "nnnnnnn", {1, 2, 3, 4, 5, 6, 0}},
        CursorCase{"record order: previous", RECORD_ORDER, nullptr, 0, "pp", {6, 5}},
        CursorCase{"record order at a position", RECORD_ORDER, "", 4, "npp", {4, 3, 2}},
        CursorCase{"record order at a position: previous", RECORD_ORDER, "", 4, "p", {4}})),
    [](const auto& param) {
        return engineName({std::get<0>(param.param), param.index}) + "_case" + std::to_string(param.index);
    });
// clang-format on

class CursorEnds : public FileTest {};
INSTANTIATE_TEST_SUITE_P(Engines, CursorEnds, ENGINES, engineName);

TEST_P(CursorEnds, EofAndBofTellWhetherARecordFollowsOrPrecedes) {
    acc().set(ACC_NAMEKEY);
    EXPECT_TRUE(acc().eof());
    EXPECT_TRUE(acc().bof());
    acc().next();
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);

    addAccount(1, "ONE");
    addAccount(2, "TWO");
    acc().set(ACC_NAMEKEY);
    EXPECT_FALSE(acc().eof());
    int visited = 0;
    while (!acc().eof()) {  // reading until EOF visits each record once
        acc().next();
        ASSERT_EQ(acc().error(), OK);
        ++visited;
    }
    EXPECT_EQ(visited, 2);
    EXPECT_FALSE(acc().bof());
    acc().previous();
    EXPECT_EQ(acc().pointer(), 1);
    EXPECT_TRUE(acc().bof());
}

TEST_P(CursorEnds, NextWithoutSetAndReadsOfAClosedFile) {
    addAccount(1, "ONE");
    acc().next();
    EXPECT_EQ(acc().error(), NO_CURRENT_RECORD);
    acc().close();
    acc().set(ACC_NAMEKEY);
    EXPECT_EQ(acc().error(), FILE_NOT_OPEN);
    acc().next();
    EXPECT_EQ(acc().error(), FILE_NOT_OPEN);
}

TEST_P(CursorEnds, GetDoesNotMoveTheCursor) {
    for (std::int16_t c = 1; c <= 3; ++c) addAccount(c, std::string(1, static_cast<char>('A' + c)));
    acc().set(ACC_NAMEKEY);
    acc().next();
    acc().getAt(3);
    EXPECT_EQ(acc().rec.ACCTCODE, 3);
    acc().next();
    EXPECT_EQ(acc().pointer(), 2);
}

// Long walks over many equal values, checked against the key order worked out here:
// after reading the record at index i of that order, next reads i + 1 and previous i - 1.
TEST_P(CursorEnds, LongWalksAcrossReadAheadBatches) {
    const char* names[] = {"AA", "BB", "BB", "BB", "CC"};
    std::mt19937 rng(7);
    std::vector<std::pair<std::string, std::int32_t>> order;
    for (int i = 0; i < 700; ++i) {
        const char* name = names[rng() % 5];
        order.emplace_back(name, addAccount(static_cast<std::int16_t>(i + 1), name));
    }
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    auto indexOf = [&](std::int32_t pos) {
        return std::find_if(order.begin(), order.end(), [&](auto& e) { return e.second == pos; }) - order.begin();
    };
    for (int walk = 0; walk < 20; ++walk) {
        const std::size_t start = rng() % order.size();
        acc().clear();
        acc().rec.COMPANY = order[start].first;
        acc().setAt(ACC_NAMEKEY, order[start].second);
        acc().next();
        ASSERT_EQ(acc().pointer(), order[start].second);
        std::ptrdiff_t at = static_cast<std::ptrdiff_t>(start);
        for (int step = 0; step < 400; ++step) {
            const bool forward = (rng() % 10) < 7 || walk % 2;  // long runs one way, turns now and then
            const std::ptrdiff_t want = forward ? at + 1 : at - 1;
            forward ? acc().next() : acc().previous();
            if (want < 0 || want >= static_cast<std::ptrdiff_t>(order.size())) {
                ASSERT_EQ(acc().error(), RECORD_NOT_FOUND);
                break;
            }
            ASSERT_EQ(acc().error(), OK);
            ASSERT_EQ(indexOf(acc().pointer()), want) << "walk " << walk << " step " << step;
            at = want;
        }
    }
}

// A walk through the whole order asks for a full batch at its first read (one seek for a
// short file, as a report over it wants) and goes on in batches deciphered ahead; a cursor
// set afterwards for a browse starts small again. Either way the walk reads every record
// once, in key order.
TEST_P(CursorEnds, AScanAsksForAFullBatchAndABrowseSetAfterItDoesNot) {
    constexpr int RECORDS = 700;  // past the first full batch
    constexpr int FULL_BATCH = 512;
    for (int i = 0; i < RECORDS; ++i) addAccount(static_cast<std::int16_t>(RECORDS - i), "N" + std::to_string(i));
    for (const bool scan : {true, false, true}) {
        scan ? acc().setForScan(data::ACC_CODEKEY) : acc().set(data::ACC_CODEKEY);
        const std::int64_t before = acc().rowsFetched();
        ASSERT_FALSE(acc().eof());
        const std::int64_t firstSeek = acc().rowsFetched() - before;
        if (scan) {
            EXPECT_EQ(firstSeek, FULL_BATCH);
        } else {
            EXPECT_LT(firstSeek, 64);
        }
        int code = 0;
        while (!acc().eof()) {
            acc().next();
            ASSERT_EQ(acc().error(), OK);
            ASSERT_EQ(acc().rec.ACCTCODE, ++code) << (scan ? "scan" : "browse");
        }
        EXPECT_EQ(code, RECORDS);
        if (scan) {
            EXPECT_EQ(acc().rowsFetched() - before, RECORDS) << "each row fetched once";
        }
    }
}

// A forward walk long enough for the batches that are deciphered ahead, stepping back now and
// then (SKIP -1 after NEXT reads the record again; each further SKIP -1 one record before), as
// a grouped report does: every read is the record the key order has there, with its contents.
// What the read-ahead shows of the records to come is the records NEXT reads then; inside
// a long batch it shows them once the worker got there.
TEST_P(CursorEnds, StepsBackDuringALongForwardWalk) {
    const char* names[] = {"AA", "BB", "BB", "CC"};
    std::mt19937 rng(11);
    std::vector<std::pair<std::string, std::int32_t>> order;
    std::map<std::int32_t, std::int16_t> codeAt;
    for (int i = 0; i < 1500; ++i) {
        const std::string name = std::string(names[rng() % 4]) + std::to_string(i % 7);
        const auto code = static_cast<std::int16_t>(i + 1);
        order.emplace_back(name, addAccount(code, name));
        codeAt[order.back().second] = code;
    }
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    acc().set(ACC_NAMEKEY);
    std::ptrdiff_t at = -1;  // index of the record read last
    for (int step = 0; at + 1 < static_cast<std::ptrdiff_t>(order.size()); ++step) {
        if (at > 2 && rng() % 9 == 0) {
            const int back = 1 + static_cast<int>(rng() % 3);
            acc().skip(-back);
            ASSERT_EQ(acc().error(), OK);
            at -= back;
        }
        acc().next();
        ASSERT_EQ(acc().error(), OK) << "step " << step;
        ++at;
        ASSERT_EQ(acc().pointer(), order[static_cast<std::size_t>(at)].second) << "step " << step;
        ASSERT_EQ(acc().rec.COMPANY, order[static_cast<std::size_t>(at)].first) << "step " << step;
        constexpr std::size_t WORKER_LEAD = 8;  // rows the worker starts ahead of the reader
        if (at == 300 || at == 700) {  // inside the batches of 256 and 512 rows
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!acc().readAhead(WORKER_LEAD) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_NE(acc().readAhead(WORKER_LEAD), nullptr) << "step " << step;
        }
        for (std::size_t n : {std::size_t{1}, std::size_t{2}, WORKER_LEAD, 2 * WORKER_LEAD}) {
            const data::AccountsRecord* ahead = acc().readAhead(n);
            const auto i = static_cast<std::size_t>(at) + n;
            if (!ahead) continue;
            ASSERT_LT(i, order.size()) << "step " << step;
            ASSERT_EQ(ahead->COMPANY, order[i].first) << "step " << step << ", " << n << " ahead";
            ASSERT_EQ(ahead->ACCTCODE, codeAt[order[i].second]) << "step " << step << ", " << n << " ahead";
        }
    }
    EXPECT_EQ(acc().readAhead(1), nullptr);
    acc().next();
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
}

}  // namespace
}  // namespace zor::files::testing
