/*
 * Runs small reports over an accounts file to check that KeyOrder, as the record source, hands
 * records over in key order, passes over damaged ones and starts from a cleared record. The
 * fixture's acc() gives the file and its record; the bands are built on fields of that record, so
 * what prints is whatever the source read last. Output is compared byte for byte with the file the
 * bench's printer writes.
 */
#include "reports/record_source.hpp"

#include <gtest/gtest.h>

#include "files/file_fixture.hpp"
#include "reports/frame_fixture.hpp"
#include "reports/report_frame.hpp"
#include "support/damage.hpp"

namespace zor::reports {
namespace {

class KeyOrderTest : public files::testing::SqliteFileTest {};

TEST_F(KeyOrderTest, AReportListsADataFileInTheOrderOfItsKey) {
    // Added as 30, 10, 20, so that a listing in the order of arrival would not pass.
    addAccount(30, "CORN BELT COOP");
    addAccount(10, "ACME FOODS");
    addAccount(20, "BLUE SKY");

    testing::FrameBench bench;
    KeyOrder byName(acc(), data::ACC_NAMEKEY);
    const data::AccountsRecord& ACC = acc().rec;
    ReportFrame frame(bench.env);
    ReportDeclaration list{
        .title = "ACCOUNTS",
        .source = &byName,
        .pageLength = 64,
        .pageHeader = {2, {constant(1, 1, "ACCOUNTS")}},
        .detail = {1, {text(1, 1, ACC.COMPANY, 15), number(1, 16, ACC.ACCTCODE, "####0")}},
    };
    ASSERT_TRUE(frame.run(list));
    EXPECT_EQ(bench.output(),
              "\rACCOUNTS\r\n\n"
              "ACME FOODS        10\r\n"
              "BLUE SKY          20\r\n"
              "CORN BELT COOP    30\r\n"
              "\r" +
                  std::string(61, '\n') + "\r");
}

// Damaged records in the middle and at the end: the report prints every sound record and
// one line after its closing band that says how many it passed over.
TEST_F(KeyOrderTest, AReportSkipsDamagedRecordsAndSaysHowMany) {
    addAccount(10, "ACME FOODS");
    const std::int32_t middle = addAccount(20, "BLUE SKY");
    addAccount(30, "CORN BELT COOP");
    const std::int32_t last = addAccount(40, "DAKOTA MILLS");
    // The file is damaged on disk while it is closed; after the reopening the report meets the
    // damage as it reads.
    acc().close();
    zor::testing::damageRecord(dir / "ACCOUNTS.DAT", middle);
    zor::testing::damageRecord(dir / "ACCOUNTS.DAT", last);
    acc().open();

    testing::FrameBench bench;
    KeyOrder byName(acc(), data::ACC_NAMEKEY);
    const data::AccountsRecord& ACC = acc().rec;
    ReportFrame frame(bench.env);
    ReportDeclaration list{
        .title = "ACCOUNTS",
        .source = &byName,
        .pageLength = 64,
        .pageHeader = {2, {constant(1, 1, "ACCOUNTS")}},
        .detail = {1, {text(1, 1, ACC.COMPANY, 15), number(1, 16, ACC.ACCTCODE, "####0")}},
        .closing = {{1, {constant(1, 1, "END")}}},
    };
    ASSERT_TRUE(frame.run(list));
    // Two header lines, two details, END and the message make 6, so 60 line feeds fill the 66-line
    // page.
    EXPECT_EQ(bench.output(),
              "\rACCOUNTS\r\n\n"
              "ACME FOODS        10\r\n"
              "CORN BELT COOP    30\r\n"
              "END\r\n"
              "2 DAMAGED RECORD(S) SKIPPED - RUN ZORADMIN REPAIR\r\n"
              "\r" +
                  std::string(60, '\n') + "\r");
}

TEST_F(KeyOrderTest, StartsFromARecordClearedToItsLowestValues) {
    KeyOrder byCode(acc(), data::ACC_CODEKEY);
    // 77 stands in the field first, so a clear that left it alone would fail the next check.
    acc().rec.ACCTCODE = 77;
    byCode.clearToLowest();
    EXPECT_LT(acc().rec.ACCTCODE, -32000);
    byCode.start();
    EXPECT_TRUE(byCode.atEnd()) << "an empty file";
    EXPECT_FALSE(byCode.readNext());
}

}  // namespace
}  // namespace zor::reports
