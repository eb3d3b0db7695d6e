#include "reports/record_source.hpp"

#include <gtest/gtest.h>

#include "files/file_fixture.hpp"
#include "reports/frame_fixture.hpp"
#include "reports/report_frame.hpp"

namespace zor::reports {
namespace {

class KeyOrderTest : public files::testing::FileTest {};

TEST_F(KeyOrderTest, AReportListsADataFileInTheOrderOfItsKey) {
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
              "\r" + std::string(61, '\n') + "\r");
}

TEST_F(KeyOrderTest, StartsFromARecordClearedToItsLowestValues) {
    KeyOrder byCode(acc(), data::ACC_CODEKEY);
    acc().rec.ACCTCODE = 77;
    byCode.clearToLowest();
    EXPECT_LT(acc().rec.ACCTCODE, -32000);
    byCode.start();
    EXPECT_TRUE(byCode.atEnd()) << "an empty file";
    EXPECT_FALSE(byCode.readNext());
}

}  // namespace
}  // namespace zor::reports
