// Key order: upper-cased text compared as bytes with the trailing blanks, numbers by
// value, equal values in record-position order, left-out empty values, unique keys.
#include <gtest/gtest.h>

#include "file_fixture.hpp"
#include "sample_layout.hpp"

namespace zor::files::testing {
namespace {

using data::ACC_CODEKEY;
using data::ACC_LOCKEY;
using data::ACC_NAMEKEY;

class KeyOrder : public FileTest {};
INSTANTIATE_TEST_SUITE_P(Engines, KeyOrder, ENGINES, engineName);

TEST_P(KeyOrder, NamesCompareUpperCasedWithTrailingBlanksAndTiesByPosition) {
    const std::vector<std::pair<std::int16_t, const char*>> accounts = {
        {1, "acme"}, {2, "ACME CO"}, {3, "Able Freight"}, {4, "ACME"}, {5, "acme co"}, {6, "zeta"}, {7, "Acme"},
    };
    for (auto [code, name] : accounts) addAccount(code, name);
    acc().set(ACC_NAMEKEY);
    // ABLE FREIGHT < ACME (1, 4, 7 by position) < ACME CO (2, 5) < ZETA
    EXPECT_EQ(readAll(acc()), (std::vector<std::int32_t>{3, 1, 4, 7, 2, 5, 6}));
    acc().set(ACC_NAMEKEY);
    EXPECT_EQ(readAll(acc(), true), (std::vector<std::int32_t>{6, 5, 2, 7, 4, 1, 3}));
}

// Code page 437 letters with a capital of their own fold to it: "école" and "ÉCOLE" are one
// name, and both sort after "ÄÖÜ" (0x8E before 0x90) as their capitals do.
TEST_P(KeyOrder, AccentedLettersSortWithTheirCapitals) {
    const std::pair<const char*, const char*> pairs[] = {
        {"\x82", "\x90"}, {"\x84", "\x8E"}, {"\x94", "\x99"}, {"\x81", "\x9A"},
        {"\xA4", "\xA5"}, {"\x86", "\x8F"}, {"\x91", "\x92"}, {"\x87", "\x80"},
    };
    std::int16_t code = 1;
    for (const auto& [small, capital] : pairs) {
        const std::int32_t smallPos = addAccount(code++, std::string(small) + "X");
        addAccount(code++, std::string(capital) + "X");
        acc().clear();
        acc().rec.COMPANY = std::string(capital) + "X";
        acc().setAt(ACC_NAMEKEY);
        acc().next();
        ASSERT_EQ(acc().error(), OK);
        EXPECT_EQ(acc().pointer(), smallPos)
            << "the small letter " << std::hex << static_cast<int>(static_cast<unsigned char>(small[0]))
            << " sorts as its capital";
    }
}

TEST_P(KeyOrder, AccentedNamesSortAmongOthersByTheirCapitals) {
    // clang-format off
    const std::pair<std::int16_t, const char*> accounts[] = {
        {1, "\x82" "COLE"}, {2, "\x90" "COLE"}, {3, "\x8E\x99\x9A"}, {4, "\x84\x94\x81"}, {5, "ZEBRA"}, {6, "apple"},
    };
    // clang-format on
    for (auto [c, name] : accounts) addAccount(c, name);
    acc().set(ACC_NAMEKEY);
    // APPLE < ZEBRA < ÄÖÜ (3, 4) < ÉCOLE (1, 2)
    EXPECT_EQ(readAll(acc()), (std::vector<std::int32_t>{6, 5, 3, 4, 1, 2}));
}

TEST_P(KeyOrder, NumbersCompareAsSignedValues) {
    for (std::int16_t code : std::initializer_list<std::int16_t>{5, -3, 0, 300, -32768, 32767}) addAccount(code, "X");
    acc().set(ACC_CODEKEY);
    std::vector<int> codes;
    while (acc().next(), acc().error() == OK) codes.push_back(acc().rec.ACCTCODE);
    EXPECT_EQ(codes, (std::vector<int>{-32768, -3, 0, 5, 300, 32767}));
}

TEST_P(KeyOrder, BlankNameIsInTheCodeKeyButNotTheNameKey) {
    const auto blank = addAccount(1, "");
    const auto named = addAccount(2, "BAKER");
    acc().set(ACC_NAMEKEY);
    EXPECT_EQ(readAll(acc()), (std::vector<std::int32_t>{named}));
    acc().set(ACC_CODEKEY);
    EXPECT_EQ(readAll(acc()), (std::vector<std::int32_t>{blank, named}));
    acc().set(ACC_LOCKEY);  // listed: blanks included
    EXPECT_EQ(readAll(acc()).size(), 2u);
    acc().clear();
    acc().get(ACC_NAMEKEY);  // a blank value is not in the key
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
    EXPECT_EQ(acc().records(), 2);
}

TEST_P(KeyOrder, CodeZeroIsListedInAListedKeyAndLeftOutOfALeftOutKey) {
    const auto zero = addAccount(0, "ZERO");
    acc().clear();
    acc().rec.ACCTCODE = 0;
    acc().get(ACC_CODEKEY);
    EXPECT_EQ(acc().error(), OK);
    EXPECT_EQ(acc().pointer(), zero);

    FileEnv env(dir, PASSWORD);
    env.useMinimumKdfCostForTests();
    ASSERT_EQ(DataFile::create(env, SAMPLE), OK);
    TypedFile<SampleRecord> sam(env, SAMPLE);
    sam.open();
    ASSERT_EQ(sam.error(), OK) << sam.errorText();
    for (std::int16_t code :
         std::initializer_list<std::int16_t>{0, 0, 7}) {  // two zeros: the unique key leaves both out, so no clash
        sam.clear();
        sam.rec.CODE = code;
        sam.rec.NAME = "N";
        sam.add();
        ASSERT_EQ(sam.error(), OK) << sam.errorText();
    }
    sam.set(SAM_CODEKEY);
    EXPECT_EQ(readAll(sam), (std::vector<std::int32_t>{3}));
    sam.set(SAM_NUMKEY);  // listed: NUM 0 of every record is in it
    EXPECT_EQ(readAll(sam), (std::vector<std::int32_t>{1, 2, 3}));
    sam.clear();
    sam.get(SAM_CODEKEY);
    EXPECT_EQ(sam.error(), RECORD_NOT_FOUND);
}

TEST_P(KeyOrder, SecondEqualUniqueValueIsRefusedAndNothingWritten) {
    addAccount(10, "FIRST");
    acc().clear();
    acc().rec.ACCTCODE = 10;
    acc().rec.COMPANY = "SECOND";
    acc().add();
    EXPECT_EQ(acc().error(), DUPLICATE_KEY);
    EXPECT_EQ(acc().errorText(), "CREATES DUPLICATE KEY");
    EXPECT_EQ(acc().records(), 1);
    acc().set(ACC_NAMEKEY);
    acc().next();
    EXPECT_EQ(acc().rec.COMPANY, "FIRST");
    acc().next();
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);

    // A change that would clash is refused too, and the record keeps its old value.
    const auto other = addAccount(11, "OTHER");
    acc().getAt(other);
    acc().rec.ACCTCODE = 10;
    acc().rec.COMPANY = "CHANGED";
    acc().put();
    EXPECT_EQ(acc().error(), DUPLICATE_KEY);
    acc().getAt(other);
    EXPECT_EQ(acc().rec.ACCTCODE, 11);
    EXPECT_EQ(acc().rec.COMPANY, "OTHER");
}

TEST_P(KeyOrder, DuplicateTestLooksAtOtherRecordsOnly) {
    const auto first = addAccount(1, "SAME");
    addAccount(2, "SAME");
    addAccount(3, "");
    acc().getAt(first);
    EXPECT_TRUE(acc().duplicate(ACC_NAMEKEY));   // record 2 has it too
    EXPECT_FALSE(acc().duplicate(ACC_CODEKEY));  // only this record has code 1
    acc().rec.ACCTCODE = 2;
    EXPECT_TRUE(acc().duplicate(ACC_CODEKEY));
    acc().rec.COMPANY = "";
    EXPECT_FALSE(acc().duplicate(ACC_NAMEKEY));  // blanks are left out of the name key
}

TEST_P(KeyOrder, PutMovesTheRecordInEveryChangedKeyAndDeleteTakesItOut) {
    const auto a = addAccount(1, "ALPHA", "L1");
    const auto b = addAccount(2, "BRAVO", "L2");
    acc().getAt(a);
    acc().rec.COMPANY = "CHARLIE";
    acc().put();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    acc().set(ACC_NAMEKEY);
    EXPECT_EQ(readAll(acc()), (std::vector<std::int32_t>{b, a}));
    acc().clear();
    acc().rec.COMPANY = "charlie";
    acc().get(ACC_NAMEKEY);
    EXPECT_EQ(acc().pointer(), a);
    acc().del();
    ASSERT_EQ(acc().error(), OK);
    acc().put();  // nothing is current after a delete
    EXPECT_EQ(acc().error(), NO_CURRENT_RECORD);
    for (int key : {int{ACC_CODEKEY}, int{ACC_NAMEKEY}, int{ACC_LOCKEY}, RECORD_ORDER}) {
        acc().set(key);
        EXPECT_EQ(readAll(acc()), (std::vector<std::int32_t>{b})) << key;
    }
    acc().getAt(a);
    EXPECT_EQ(acc().error(), RECORD_NOT_FOUND);
    EXPECT_EQ(addAccount(3, "NEW"), b + 1);  // positions are never reused
}

}  // namespace
}  // namespace zor::files::testing
