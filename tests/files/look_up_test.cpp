// Look-ups by a key, on each engine: every value gives its own record or 35, also after the
// first look-up brought the values around it into the read cache (on the server they come in
// the call of that look-up), and a record read a moment ago by a walk is read again by its
// position without asking the storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <random>
#include <vector>

#include "file_fixture.hpp"

namespace zor::files::testing {
namespace {

using data::ACC_CODEKEY;
using data::ACC_NAMEKEY;

class LookUps : public FileTest {};
INSTANTIATE_TEST_SUITE_P(Engines, LookUps, ENGINES, engineName);

TEST_P(LookUps, EveryValueGivesItsOwnRecordOrNone) {
    const std::map<std::int16_t, std::string> accounts = {{-4, "MINUS FOUR"}, {2, "TWO"},  {3, "THREE"},
                                                          {5, "FIVE"},        {9, "NINE"}, {INT16_MAX, "LAST CODE"}};
    for (const auto& [code, name] : accounts) addAccount(code, name);
    // A miss first (its neighbours come along), then values among and beyond them, in and
    // out of order, and both ends of the codes.
    const std::int16_t codes[] = {1, 2, 4, 3, 5, 6, 8, 9, 10, -4, -5, -3, 0, 2, INT16_MAX, INT16_MAX - 1, INT16_MIN};
    for (int round = 0; round < 2; ++round) {  // the second time from what the cache knows
        for (std::int16_t code : codes) {
            SCOPED_TRACE(code);
            const AccountsRecord* found = acc().find(ACC_CODEKEY, code);
            const auto known = accounts.find(code);
            if (known == accounts.end()) {
                EXPECT_EQ(found, nullptr);
                EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
            } else {
                ASSERT_NE(found, nullptr) << acc().errorText();
                EXPECT_EQ(found->COMPANY, known->second);
            }
        }
    }
    // By a text key the same.
    for (const char* name : {"FIVE", "A", "MINUS FOUR", "NINE", "NINEX", "TWO", "ZZZ"}) {
        SCOPED_TRACE(name);
        acc().clear();
        acc().rec.COMPANY = name;
        acc().get(ACC_NAMEKEY);
        const bool held = std::string(name) != "A" && std::string(name) != "NINEX" && std::string(name) != "ZZZ";
        EXPECT_EQ(acc().error(), held ? OK : RECORD_NOT_FOUND);
        if (held) {
            EXPECT_EQ(acc().rec.COMPANY, name);
        }
    }
}

// As a report that looks an account up for every order: many codes at random, most of them
// not asked before, so that later look-ups bring the codes around them along (also where some
// of those are cached already); each still gives its own record or none, also after a change.
TEST_P(LookUps, ManyCodesAtRandomGiveTheirOwnRecords) {
    std::map<std::int16_t, std::int32_t> positions;  // every third code from 1 has a record
    for (std::int16_t code = 1; code <= 1500; code = static_cast<std::int16_t>(code + 3))
        positions[code] = addAccount(code, "CO " + std::to_string(code));
    std::vector<std::int16_t> codes;
    for (std::int16_t code = -20; code <= 1520; ++code) codes.push_back(code);
    std::mt19937 rng(5);
    auto lookUpAll = [&](const std::map<std::int16_t, std::string>& renamed) {
        std::shuffle(codes.begin(), codes.end(), rng);
        for (std::int16_t code : codes) {
            SCOPED_TRACE(code);
            const AccountsRecord* found = acc().find(ACC_CODEKEY, code);
            if (!positions.count(code)) {
                ASSERT_EQ(found, nullptr);
                ASSERT_EQ(acc().error(), RECORD_NOT_FOUND);
                continue;
            }
            ASSERT_NE(found, nullptr) << acc().errorText();
            ASSERT_EQ(found->ACCTCODE, code);
            const auto name = renamed.find(code);
            ASSERT_EQ(found->COMPANY, name == renamed.end() ? "CO " + std::to_string(code) : name->second);
        }
    };
    lookUpAll({});
    acc().getAt(positions.at(700));
    acc().rec.COMPANY = "RENAMED";
    acc().put();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    lookUpAll({{700, "RENAMED"}});
}

TEST_P(LookUps, ARecordWalkedOverIsReadAgainByItsPosition) {
    std::vector<std::int32_t> positions;
    for (std::int16_t code = 1; code <= 40; ++code) positions.push_back(addAccount(code, "CO " + std::to_string(code)));
    acc().set(ACC_CODEKEY);
    for (int i = 0; i < 30; ++i) acc().next();
    ASSERT_EQ(acc().error(), OK);
    for (std::size_t i : {std::size_t{29}, std::size_t{0}, std::size_t{35}}) {
        SCOPED_TRACE(i);
        acc().getAt(positions[i]);
        ASSERT_EQ(acc().error(), OK) << acc().errorText();
        EXPECT_EQ(acc().rec.COMPANY, "CO " + std::to_string(i + 1));
        EXPECT_EQ(acc().pointer(), positions[i]);
    }
}

// A report that lists records in the order of a code it looks up (rates by shipper) reads the
// looked-up records of the codes its walk read ahead in one go when they lie close together:
// every look-up among them is answered then without the storage, a code with no record too,
// and one beyond them is read as before. A record of a code not asked for that the read passes
// is not deciphered nor kept. Codes far apart are left to their own look-ups.
TEST_P(LookUps, CodesCloseTogetherComeInOneReadAndAnswerTheirLookUps) {
    for (std::int16_t code = 1; code <= 100; ++code)
        if (code != 50) addAccount(code, "CO " + std::to_string(code));
    std::array<std::int64_t, 8> ahead{};
    acc().setForScan(ACC_CODEKEY);
    EXPECT_EQ(acc().valuesAhead(ahead), 0u) << "nothing read ahead yet";
    ASSERT_FALSE(acc().eof());
    for (int i = 0; i < 46; ++i) acc().next();  // the walk took code 46
    ASSERT_EQ(acc().valuesAhead(ahead), ahead.size());
    EXPECT_EQ(ahead, (std::array<std::int64_t, 8>{46, 47, 48, 49, 51, 52, 53, 54}));

    // A second connection to the same file looks the codes up, as a report's other file does.
    Station second(dir, storage);
    TypedFile<AccountsRecord>& other = second.file;
    other.open();
    ASSERT_EQ(other.error(), OK) << other.errorText();
    const std::int64_t before = other.rowsFetched();
    std::vector<std::int64_t> codes = {10, 20, 30, 40, 49, 51, 55, 60};
    for (std::int64_t c = 11; c < 60; c += 2) codes.push_back(c);
    std::sort(codes.begin(), codes.end());
    other.lookUpAll(ACC_CODEKEY, codes);
    EXPECT_EQ(other.error(), OK);
    const std::int64_t read = other.rowsFetched() - before;
    EXPECT_EQ(read, 51) << "one read of as many records as codes 10 to 60 span";
    for (std::int64_t code : codes) {
        SCOPED_TRACE(code);
        const AccountsRecord* found = other.find(ACC_CODEKEY, code);
        ASSERT_NE(found, nullptr) << other.errorText();
        EXPECT_EQ(found->COMPANY, "CO " + std::to_string(code));
    }
    EXPECT_EQ(other.find(ACC_CODEKEY, 50), nullptr);
    EXPECT_EQ(other.error(), RECORD_NOT_FOUND);
    EXPECT_EQ(other.rowsFetched() - before, read) << "the look-ups among them asked nothing";
    for (std::int64_t passed : {12, 58, 61}) EXPECT_FALSE(other.lookUpCached(ACC_CODEKEY, passed)) << passed;
    other.lookUpAll(ACC_CODEKEY, std::vector<std::int64_t>{20, 30, 40});
    EXPECT_EQ(other.rowsFetched() - before, read) << "codes the cache knows are not read again";
    other.lookUpAll(ACC_CODEKEY, std::vector<std::int64_t>{70, 85, 99});
    EXPECT_EQ(other.rowsFetched() - before, read) << "codes far apart are not read together";
    ASSERT_NE(other.find(ACC_CODEKEY, 85), nullptr);
    EXPECT_GT(other.rowsFetched() - before, read) << "a look-up of its own";
    const std::int64_t afterOwn = other.rowsFetched();
    const AccountsRecord* passed = other.find(ACC_CODEKEY, 12);
    ASSERT_NE(passed, nullptr) << other.errorText();
    EXPECT_EQ(passed->COMPANY, "CO 12");
    EXPECT_GT(other.rowsFetched(), afterOwn) << "a code passed over is read when it is asked";
}

}  // namespace
}  // namespace zor::files::testing
