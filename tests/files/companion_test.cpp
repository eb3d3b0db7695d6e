// A companion layout (ORX) stored inside its host's file (ORDERS.DAT): created with the
// host, enciphered like it, opened on the host's connection, and written together with
// the host in one commit, also when the writing process is killed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "data/order_extras.hpp"
#include "data/orders.hpp"
#include "file_fixture.hpp"

namespace zor::files::testing {
namespace {

using data::OrderExtrasRecord;
using data::OrdersRecord;

// One station's orders file with its companion.
struct OrderStation {
    OrderStation(const std::filesystem::path& dir, const Storage& storage)
        : env(dir, PASSWORD, KdfCost::standard(), storage), ord(env, data::ORDERS), orx(ord, data::ORX) {
        env.useMinimumKdfCostForTests();
    }
    void open() {
        ord.open();
        ASSERT_EQ(ord.error(), OK) << ord.errorText();
        orx.open();
        ASSERT_EQ(orx.error(), OK) << orx.errorText();
    }
    // A new order and its companion in one unit; their amounts carry the same mark.
    int addPair(std::int32_t pro, std::int32_t mark) {
        ord.beginUnit();
        if (ord.error()) return ord.error();
        ord.clear();
        ord.rec.PRONUM = pro;
        ord.rec.F05 = mark;
        ord.add();
        orx.clear();
        orx.rec.PRONUM = pro;
        orx.rec.WEIGHT = mark;
        orx.add();
        const int failed = ord.error() ? ord.error() : orx.error();
        if (failed) {
            ord.abandonUnit();
            return failed;
        }
        ord.commitUnit();
        return ord.error();
    }
    FileEnv env;
    TypedFile<OrdersRecord> ord;
    TypedFile<OrderExtrasRecord> orx;
};

template <class Base>
class CompanionOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        FileEnv creator(this->dir, PASSWORD, KdfCost::standard(), this->storage);
        creator.useMinimumKdfCostForTests();
        ASSERT_EQ(DataFile::create(creator, data::ORDERS), OK);
    }
    // PRO number -> mark, of every order and of every companion.
    void readMarks(OrderStation& s, std::map<std::int32_t, std::int32_t>& orders,
                   std::map<std::int32_t, std::int32_t>& extras) {
        s.ord.set(RECORD_ORDER);
        for (s.ord.next(); s.ord.error() == OK; s.ord.next()) orders[s.ord.rec.PRONUM.value()] = s.ord.rec.F05.value();
        EXPECT_EQ(s.ord.error(), RECORD_NOT_FOUND);
        s.orx.set(RECORD_ORDER);
        for (s.orx.next(); s.orx.error() == OK; s.orx.next())
            extras[s.orx.rec.PRONUM.value()] = s.orx.rec.WEIGHT.value();
        EXPECT_EQ(s.orx.error(), RECORD_NOT_FOUND);
    }
};
class Companion : public CompanionOn<FileTest> {};
INSTANTIATE_TEST_SUITE_P(Engines, Companion, ENGINES, engineName);
class SqliteCompanion : public CompanionOn<SqliteFileTest> {};

TEST_F(SqliteCompanion, IsKeyedAndEncipheredInsideTheHostFile) {
    OrderStation s(dir, storage);
    s.open();
    ASSERT_EQ(s.addPair(100001, 5), OK);
    s.orx.clear();
    s.orx.rec.PRONUM = 100001;
    s.orx.get(data::ORX_PROKEY);
    ASSERT_EQ(s.orx.error(), OK);
    s.orx.rec.NOTES = "CALL MRS HAVERSHAM AT THE DOCK";
    s.orx.put();
    ASSERT_EQ(s.orx.error(), OK);

    // A second station sees it; the unique key refuses a second companion of the order.
    OrderStation other(dir, storage);
    other.open();
    other.orx.clear();
    other.orx.rec.PRONUM = 100001;
    other.orx.get(data::ORX_PROKEY);
    ASSERT_EQ(other.orx.error(), OK);
    EXPECT_EQ(other.orx.rec.NOTES, "CALL MRS HAVERSHAM AT THE DOCK");
    other.orx.add();
    EXPECT_EQ(other.orx.error(), DUPLICATE_KEY);
    EXPECT_EQ(other.orx.records(), 1);
    EXPECT_EQ(other.ord.records(), 1);

    // No file of its own, and nothing in clear in the host's.
    EXPECT_FALSE(std::filesystem::exists(dir / "ORX.DAT"));
    for (const char* name : {"ORDERS.DAT", "ORDERS.DAT-wal"}) {
        std::ifstream in(dir / name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.find("HAVERSHAM"), std::string::npos) << name;
    }

    // Closing the host closes the companion with it.
    s.ord.close();
    EXPECT_FALSE(s.orx.isOpen());
    s.orx.open();
    EXPECT_EQ(s.orx.error(), FILE_NOT_OPEN);
}

TEST_P(Companion, AUnitIsWrittenWhollyOrNotAtAll) {
    OrderStation s(dir, storage);
    s.open();
    ASSERT_EQ(s.addPair(100001, 1), OK);

    // The companion's add clashes: the order added before it in the unit is not written.
    EXPECT_EQ(s.addPair(100002, 2), OK);
    s.ord.beginUnit();
    s.ord.clear();
    s.ord.rec.PRONUM = 100003;
    s.ord.add();
    EXPECT_EQ(s.ord.error(), OK);
    s.orx.clear();
    s.orx.rec.PRONUM = 100002;  // already has its companion
    s.orx.add();
    EXPECT_EQ(s.orx.error(), DUPLICATE_KEY);
    s.ord.commitUnit();  // a write of the unit failed: nothing of it is committed
    EXPECT_NE(s.ord.error(), OK);
    EXPECT_EQ(s.ord.records(), 2);
    EXPECT_EQ(s.orx.records(), 2);

    // Abandoned: nothing; and another station sees nothing of a unit until its commit.
    OrderStation other(dir, storage);
    other.open();
    s.ord.beginUnit();
    s.ord.clear();
    s.ord.rec.PRONUM = 100004;
    s.ord.add();
    EXPECT_EQ(other.ord.records(), 2);
    s.ord.abandonUnit();
    EXPECT_EQ(s.ord.records(), 2);

    // A change of both under the order's hold, committed together.
    s.ord.clear();
    s.ord.rec.PRONUM = 100001;
    s.ord.hold();
    s.ord.get(data::ORD_PROKEY);
    ASSERT_EQ(s.ord.error(), OK);
    s.orx.clear();
    s.orx.rec.PRONUM = 100001;
    s.orx.get(data::ORX_PROKEY);
    s.ord.beginUnit();
    s.ord.rec.F05 = 9;
    s.ord.put();
    s.orx.rec.WEIGHT = 9;
    s.orx.put();
    s.ord.commitUnit();
    ASSERT_EQ(s.ord.error(), OK) << s.ord.errorText();
    std::map<std::int32_t, std::int32_t> orders, extras;
    readMarks(other, orders, extras);
    EXPECT_EQ(orders, (std::map<std::int32_t, std::int32_t>{{100001, 9}, {100002, 2}}));
    EXPECT_EQ(extras, orders);
    // The order's hold ended with the committed write: the other station can hold it now.
    other.ord.clear();
    other.ord.rec.PRONUM = 100001;
    other.ord.hold(0);
    other.ord.get(data::ORD_PROKEY);
    EXPECT_EQ(other.ord.error(), OK);
}

// An orders file made before the companion was declared has none of its tables: the
// companion asks for its keys to be rebuilt, and the rebuild adds them empty.
TEST_P(Companion, AHostFileWithoutItsTablesGetsThemByARebuild) {
    {
        OrderStation s(dir, storage);
        s.open();
        ASSERT_EQ(s.addPair(100001, 1), OK);
    }
    onStore("ORDERS.DAT",
            "DROP TABLE {table:ORX_records}; DROP TABLE {table:ORX_holds}; DELETE FROM {meta} WHERE name LIKE 'ORX.%'");

    OrderStation s(dir, storage);
    s.ord.open();
    ASSERT_EQ(s.ord.error(), OK);
    s.orx.open();
    EXPECT_EQ(s.orx.error(), KEYS_MUST_BE_REBUILT);
    s.orx.rebuildKeys();
    ASSERT_EQ(s.orx.error(), OK) << s.orx.errorText();
    s.orx.open();
    ASSERT_EQ(s.orx.error(), OK) << s.orx.errorText();
    EXPECT_EQ(s.orx.records(), 0);
    EXPECT_EQ(s.ord.records(), 1);
    ASSERT_EQ(s.addPair(100002, 2), OK);
    s.orx.checkKeys();
    EXPECT_EQ(s.orx.error(), OK) << s.orx.errorText();
}

// A process adding and changing orders with their companions is killed again and again:
// every order in the file has its companion with the same mark, and no companion is left
// without its order.
TEST_P(Companion, AProcessKilledDuringSavesNeverLeavesOneWithoutTheOther) {
    std::int32_t nextPro = 100001;
    for (int round = 0; round < 4; ++round) {
        const pid_t child = fork();  // no connection to ORDERS.DAT is open in this process here
        ASSERT_GE(child, 0);
        if (child == 0) {
            OrderStation s(dir, storage);
            s.ord.open();
            s.orx.open();
            if (s.ord.error() || s.orx.error()) _exit(3);
            for (std::int32_t pro = nextPro + round * 100000;; ++pro) {
                if (s.addPair(pro, pro) != OK) _exit(4);
                // and a change of an earlier pair, order and companion in one unit
                s.ord.clear();
                s.ord.rec.PRONUM = pro - 1;
                s.ord.hold();
                s.ord.get(data::ORD_PROKEY);
                s.orx.clear();
                s.orx.rec.PRONUM = pro - 1;
                s.orx.get(data::ORX_PROKEY);
                if (s.ord.error() == OK && s.orx.error() == OK) {
                    s.ord.beginUnit();
                    s.ord.rec.F05 = s.ord.rec.F05.value() + 1;
                    s.ord.put();
                    s.orx.rec.WEIGHT = s.orx.rec.WEIGHT.value() + 1;
                    s.orx.put();
                    s.ord.commitUnit();
                    if (s.ord.error()) _exit(5);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 70 * round));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    }
    OrderStation s(dir, storage);
    s.open();
    std::map<std::int32_t, std::int32_t> orders, extras;
    readMarks(s, orders, extras);
    EXPECT_GT(orders.size(), 4u);
    EXPECT_EQ(orders, extras);
    s.ord.checkKeys();
    EXPECT_EQ(s.ord.error(), OK) << s.ord.errorText();
}

}  // namespace
}  // namespace zor::files::testing
