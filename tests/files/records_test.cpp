// What a record is on disk and in the buffer: its private fields never appear in the
// file's bytes, clearing sets every field by its type, and bulk loading.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "file_fixture.hpp"
#include "sample_layout.hpp"

namespace zor::files::testing {
namespace {

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

template <class Base>
class RecordsOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        env = std::make_unique<FileEnv>(this->dir, PASSWORD, KdfCost::standard(), this->storage);
        env->useMinimumKdfCostForTests();
        ASSERT_EQ(DataFile::create(*env, SAMPLE), OK);
        sam = std::make_unique<TypedFile<SampleRecord>>(*env, SAMPLE);
        sam->open();
        ASSERT_EQ(sam->error(), OK) << sam->errorText();
    }
    // An account whose contact (not a key, so enciphered) and a sample whose SSN are private;
    // the account's key field stays in clear, so a look for the secrets can see the files.
    void writePrivateFields() {
        this->addAccount(1, "KEYED NAME", "LOC");
        this->acc().getAt(1);
        this->acc().rec.NAME1 = "Jonathan Pemberton";
        this->acc().put();
        sam->clear();
        sam->rec.CODE = 1;
        sam->rec.SSN = "078-05-1120";
        sam->add();
        ASSERT_EQ(sam->error(), OK);
    }
    void TearDown() override {
        sam.reset();
        env.reset();
        Base::TearDown();
    }
    std::unique_ptr<FileEnv> env;
    std::unique_ptr<TypedFile<SampleRecord>> sam;
};
class Records : public RecordsOn<FileTest> {};
INSTANTIATE_TEST_SUITE_P(Engines, Records, ENGINES, engineName);
// What the SQLite file itself holds.
class SqliteRecords : public RecordsOn<SqliteFileTest> {};

TEST_F(SqliteRecords, PrivateFieldsDoNotAppearInTheFileOrItsLog) {
    ASSERT_NO_FATAL_FAILURE(writePrivateFields());

    const char* secrets[] = {"Jonathan Pemberton", "JONATHAN PEMBERTON", "078-05-1120", "078051120"};
    auto expectAbsent = [&](const char* when) {
        for (const char* file : {"ACCOUNTS.DAT", "ACCOUNTS.DAT-wal", "SAMPLE.DAT", "SAMPLE.DAT-wal"}) {
            const std::string bytes = fileBytes(dir / file);
            for (const char* secret : secrets)
                EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << file << " " << when;
        }
    };
    ASSERT_TRUE(std::filesystem::exists(dir / "ACCOUNTS.DAT-wal"));
    EXPECT_NE(fileBytes(dir / "ACCOUNTS.DAT-wal").find("KEYED NAME"), std::string::npos);  // the check can see
    expectAbsent("while open");
    acc().close();
    sam->close();
    expectAbsent("after close");

    sam->open();  // and the record reads back whole
    sam->getAt(1);
    EXPECT_EQ(sam->rec.SSN, "078-05-1120");
}

// What a server keeps (its tables and their log, its own files) never holds a private field in
// clear: the stations seal every body before it leaves them.
class PgRecords : public RecordsOn<PgFileTest> {};

TEST_F(PgRecords, PrivateFieldsNeverReachTheServersFiles) {
    ASSERT_NO_FATAL_FAILURE(writePrivateFields());
    zor::testing::pgValue(storage.connection, "CHECKPOINT");  // the tables' pages written out too

    std::string everything;
    for (const auto& e : std::filesystem::recursive_directory_iterator(zor::testing::PgServer::shared().directory()))
        if (e.is_regular_file()) everything += fileBytes(e.path());
    EXPECT_NE(everything.find("KEYED NAME"), std::string::npos) << "the key columns are in clear: the look can see";
    for (const char* secret : {"Jonathan Pemberton", "JONATHAN PEMBERTON", "078-05-1120", "078051120"})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

// Record 2 gets record 1's body: the position is part of what the cipher checks, so record 2
// is damaged. Every read reports it as such and a walk goes on past it.
class DamagedRecord : public Records {
protected:
    void SetUp() override {
        Records::SetUp();
        for (const std::int16_t code : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
            sam->clear();
            sam->rec.CODE = code;
            sam->rec.NAME = std::string(1, static_cast<char>('a' + code - 1)) + "NAME";
            sam->rec.SSN = "SSN" + std::to_string(code);
            sam->add();
        }
        sam->close();
        onStore("SAMPLE.DAT", "UPDATE {records} SET body = (SELECT body FROM {records} WHERE pos = 1) WHERE pos = 2");
        sam->open();
        ASSERT_EQ(sam->error(), OK) << sam->errorText();
    }
};
INSTANTIATE_TEST_SUITE_P(Engines, DamagedRecord, ENGINES, engineName);

TEST_P(DamagedRecord, DirectReadsReportItAndLeaveNothingCurrent) {
    sam->getAt(2);
    EXPECT_EQ(sam->error(), DAMAGED_RECORD);
    EXPECT_EQ(sam->errorText(), "DAMAGED RECORD: record 2 of SAMPLE.DAT");
    EXPECT_EQ(sam->pointer(), 2);
    EXPECT_EQ(sam->rec.SSN, "");  // nothing of another record's body
    sam->del();
    EXPECT_EQ(sam->error(), NO_CURRENT_RECORD);

    sam->clear();
    sam->rec.CODE = 2;
    sam->get(SAM_CODEKEY);
    EXPECT_EQ(sam->error(), DAMAGED_RECORD);
    EXPECT_EQ(sam->rec.CODE, 2);

    sam->hold();
    sam->getAt(2);
    EXPECT_EQ(sam->error(), DAMAGED_RECORD);
    sam->getAt(3);  // the hold stayed armed for the next read
    EXPECT_EQ(sam->error(), OK);
    EXPECT_EQ(sam->rec.SSN, "SSN3");
}

TEST_P(DamagedRecord, ALookUpAsideReportsItAndLeavesTheBufferAlone) {
    sam->getAt(3);
    for (int round = 0; round < 2; ++round) {  // the second time the look-up is known
        EXPECT_EQ(sam->find(SAM_CODEKEY, 2), nullptr);
        EXPECT_EQ(sam->error(), DAMAGED_RECORD);
        EXPECT_EQ(sam->errorText(), "DAMAGED RECORD: record 2 of SAMPLE.DAT");
        EXPECT_EQ(sam->rec.SSN, "SSN3");
        EXPECT_EQ(sam->pointer(), 3);
    }
}

TEST_P(DamagedRecord, WalksGoOnPastItInEveryOrderAndDirection) {
    struct Walk {
        int key;
        bool forward;
        bool held;
        std::vector<int> expected;  // codes read, 0 for the damaged record
    };
    const Walk walks[] = {
        {RECORD_ORDER, true, false, {1, 0, 3}}, {RECORD_ORDER, false, false, {3, 0, 1}},
        {SAM_NAMEKEY, true, false, {1, 0, 3}},  {SAM_CODEKEY, false, false, {3, 0, 1}},
        {SAM_CODEKEY, true, true, {1, 0, 3}},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(::testing::Message()
                     << "key " << w.key << (w.forward ? " forward" : " back") << (w.held ? " held" : ""));
        sam->set(w.key);
        std::vector<int> read;
        for (int guard = 0; guard < 10; ++guard) {
            if (w.held) sam->hold();
            w.forward ? sam->next() : sam->previous();
            if (sam->error() == RECORD_NOT_FOUND) break;
            if (sam->error() == DAMAGED_RECORD) {
                EXPECT_EQ(sam->pointer(), 2);
                // The buffer keeps the value of the key it was found by, so a list can place it.
                if (w.key == SAM_CODEKEY) {
                    EXPECT_EQ(sam->rec.CODE, 2);
                }
                if (w.key == SAM_NAMEKEY) {
                    EXPECT_EQ(sam->rec.NAME, "BNAME");
                }
                read.push_back(0);
                continue;
            }
            ASSERT_EQ(sam->error(), OK) << sam->errorText();
            read.push_back(sam->rec.CODE);
            if (w.held) sam->release();
        }
        EXPECT_EQ(read, w.expected);
    }
}

// Damaged records among many, in a walk long enough for its batches to be deciphered ahead on
// the second thread: whichever thread meets one first, the walk reports each once, as damaged,
// and reads every other record with its own contents. The second walk pauses now and then, so
// that the worker gets well ahead of it and finds damaged records itself. The walk reaches a
// second batch of the largest size, which reuses the first one's room.
TEST_P(Records, DamagedRecordsAmongManyInALongWalk) {
    constexpr int COUNT = 1200;
    sam->beginBulk();
    for (int code = 1; code <= COUNT; ++code) {
        sam->clear();
        sam->rec.CODE = static_cast<std::int16_t>(code);
        sam->rec.SSN = "SSN" + std::to_string(code);
        sam->bulkAdd();
        ASSERT_EQ(sam->error(), OK) << sam->errorText();
    }
    sam->commitBulk();
    ASSERT_EQ(sam->error(), OK) << sam->errorText();
    sam->close();
    const std::vector<std::int32_t> damaged = {2, 40, 41, 300, 301, 302, 511, 512, 650, 1009, 1100, 1101, 1200};
    for (const std::int32_t pos : damaged)
        onStore("SAMPLE.DAT", "UPDATE {records} SET body = (SELECT body FROM {records} WHERE pos = 1) WHERE pos = " +
                                  std::to_string(pos));
    sam->open();
    ASSERT_EQ(sam->error(), OK) << sam->errorText();
    for (const bool pausing : {false, true}) {
        SCOPED_TRACE(pausing ? "pausing" : "straight on");
        sam->set(SAM_CODEKEY);
        std::vector<std::int32_t> found;
        int sound = 0;
        for (int step = 0; step < COUNT + 5; ++step) {
            if (pausing && step % 40 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            sam->next();
            if (sam->error() == RECORD_NOT_FOUND) break;
            if (sam->error() == DAMAGED_RECORD) {
                found.push_back(sam->pointer());
                continue;
            }
            ASSERT_EQ(sam->error(), OK) << sam->errorText();
            ASSERT_EQ(sam->rec.SSN, "SSN" + std::to_string(sam->rec.CODE)) << "step " << step;
            ++sound;
        }
        EXPECT_EQ(found, damaged);
        EXPECT_EQ(sound, COUNT - static_cast<int>(damaged.size()));
    }
}

TEST_P(DamagedRecord, RebuildAndTheKeyCheckPassOverIt) {
    sam->close();
    sam->rebuildKeys();
    EXPECT_EQ(sam->error(), OK) << sam->errorText();
    sam->open();
    sam->checkKeys();
    EXPECT_EQ(sam->error(), OK) << sam->errorText();
}

TEST_P(DamagedRecord, RepairMovesItToQuarantineWithItsPositionAndBody) {
    const std::string sealed = onStore("SAMPLE.DAT", "SELECT " + hexOf("body") + " FROM {records} WHERE pos = 2");
    ASSERT_FALSE(sealed.empty());
    {
        FileEnv other(dir, PASSWORD, KdfCost::standard(), storage);
        TypedFile<SampleRecord> open(other, SAMPLE);
        open.open();
        EXPECT_EQ(sam->repair(), 0);
        EXPECT_EQ(sam->error(), EXCLUSIVE_ACCESS) << "another station has the file open";
    }
    EXPECT_EQ(sam->repair(), 1);
    ASSERT_EQ(sam->error(), OK) << sam->errorText();
    EXPECT_EQ(sam->records(), 2);
    sam->set(SAM_CODEKEY);
    std::vector<int> codes;
    for (sam->next(); sam->error() == OK; sam->next()) codes.push_back(sam->rec.CODE);
    EXPECT_EQ(sam->error(), RECORD_NOT_FOUND);
    EXPECT_EQ(codes, (std::vector<int>{1, 3}));
    sam->clear();
    sam->rec.CODE = 2;  // the damaged record's code is free again
    sam->add();
    EXPECT_EQ(sam->pointer(), 4) << "a position is never used twice";
    sam->close();

    EXPECT_EQ(onStore("SAMPLE.DAT",
                      "SELECT count(*) || ' ' || min(pos) || ' ' || min(" + hexOf("body") + ") FROM {quarantine}"),
              "1 2 " + sealed);
}

TEST_P(Records, ClearSetsEveryFieldByItsType) {
    struct Expected {
        Clear how;
        int code, num, flag, day;
        const char *name, *amount, *even;
    };
    const Expected cases[] = {
        {Clear::Blank, 0, 0, 0, 0, "          ", "\x00\x00\x0C", "\x00\x00\x0C"},
        {Clear::Lowest, -32768, INT32_MIN, 0, INT32_MIN, "", "\x99\x99\x9D", "\x09\x99\x9D"},
        {Clear::Highest, 32767, INT32_MAX, 255, INT32_MAX, "", "\x99\x99\x9C", "\x09\x99\x9C"},
    };
    for (const Expected& e : cases) {
        std::memset(&sam->rec, 0x55, sizeof sam->rec);
        sam->clear(e.how);
        const auto& r = sam->rec;
        EXPECT_EQ(r.CODE, e.code);
        EXPECT_EQ(r.NUM, e.num);
        EXPECT_EQ(r.FLAG, e.flag);
        EXPECT_EQ(r.DAY, e.day);
        EXPECT_EQ(std::memcmp(r.AMOUNT.bytes, e.amount, 3), 0);
        EXPECT_EQ(std::memcmp(r.EVEN.bytes, e.even, 3), 0);
        const char fill = e.how == Clear::Blank ? ' ' : (e.how == Clear::Lowest ? '\x00' : '\xFF');
        EXPECT_EQ(r.NAME.view(), std::string(10, fill));
        EXPECT_EQ(r.SSN.view(), std::string(11, fill));
    }
}

TEST_P(Records, LowestAndHighestBracketEveryValueOfAKey) {
    for (std::int32_t num : {-5, 0, 7}) {
        sam->clear();
        sam->rec.NUM = num;
        sam->add();
    }
    sam->clear(Clear::Highest);
    sam->setAt(SAM_NUMKEY);
    sam->previous();
    EXPECT_EQ(sam->rec.NUM, 7);
    sam->clear(Clear::Lowest);
    sam->setAt(SAM_NUMKEY);
    sam->next();
    EXPECT_EQ(sam->rec.NUM, -5);
}

TEST_P(Records, BulkLoadBuildsTheKeysAfterTheRows) {
    sam->beginBulk();
    ASSERT_EQ(sam->error(), OK);
    for (int i = 0; i < 500; ++i) {
        sam->clear();
        sam->rec.CODE = static_cast<std::int16_t>(500 - i);
        sam->rec.NAME = std::string(1, static_cast<char>('a' + i % 26));
        sam->bulkAdd();
        ASSERT_EQ(sam->error(), OK);
        EXPECT_EQ(sam->pointer(), i + 1);
    }
    sam->commitBulk();
    ASSERT_EQ(sam->error(), OK) << sam->errorText();
    EXPECT_EQ(sam->records(), 500);
    sam->close();
    sam->open();  // the keys are whole
    ASSERT_EQ(sam->error(), OK);
    sam->checkKeys();
    EXPECT_EQ(sam->error(), OK);
    sam->set(SAM_CODEKEY);
    sam->next();
    EXPECT_EQ(sam->rec.CODE, 1);
    EXPECT_EQ(sam->pointer(), 500);
}

TEST_P(Records, BulkLoadWithAUniqueClashWritesNothing) {
    // The clashing values close together, and far apart (rows a server is sent apart); into an
    // empty file the clash shows at commit and nothing is written, else at the add itself.
    std::vector<std::int16_t> farApart;
    for (std::int16_t code = 1; code <= 2500; ++code) farApart.push_back(code);
    farApart.push_back(7);
    const struct {
        std::vector<std::int16_t> codes;
        bool intoEmpty;
    } loads[] = {{farApart, true}, {{1, 2, 1}, true}, {{1, 2, 1}, false}};
    for (const auto& load : loads) {
        SCOPED_TRACE(std::to_string(load.codes.size()) + (load.intoEmpty ? " into an empty file" : ""));
        if (!load.intoEmpty) {
            sam->clear();
            sam->rec.CODE = 9999;
            sam->add();
        }
        const auto before = sam->records();
        sam->beginBulk();
        int refused = 0;
        for (std::int16_t code : load.codes) {
            sam->clear();
            sam->rec.CODE = code;
            sam->bulkAdd();
            refused += sam->error() == DUPLICATE_KEY;
        }
        sam->commitBulk();
        EXPECT_EQ(load.intoEmpty ? sam->error() : refused, load.intoEmpty ? DUPLICATE_KEY : 1);
        EXPECT_EQ(sam->records(), load.intoEmpty ? before : before + 2);
        sam->set(SAM_CODEKEY);  // the keys are there either way
        sam->next();
        EXPECT_EQ(sam->error(), load.intoEmpty ? RECORD_NOT_FOUND : OK);
    }
}

}  // namespace
}  // namespace zor::files::testing
