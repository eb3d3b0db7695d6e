// Bill Ready Orders: the ready orders listed, billed under their holds with the date typed,
// one invoice page each through the report frame, and an order another station changed
// meanwhile skipped and named.
#include <fstream>
#include <iterator>

#include "billing/bill_ready.hpp"
#include "billing_fixture.hpp"
#include "reports/report_menu.hpp"

namespace zor::billing::testing {
namespace {

// Read in binary so that the bytes compare exactly, with no line-end translation. A file that
// cannot be opened yields an empty string, not an error.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BillReady : public BillingTest {
protected:
    void SetUp() override {
        BillingTest::SetUp();
        // The base fixture added account 1 without a street or ZIP. The record is read back by its
        // code and rewritten, because put saves the whole buffer the get filled.
        st.accounts.clear();
        st.ACC.ACCTCODE = 1;
        st.accounts.get(data::ACC_CODEKEY);
        st.ACC.ADDRESS = "1200 GRAIN ELEVATOR RD";
        st.ACC.ZIP = Decimal(50010);
        st.accounts.put();
        installation.company = {"MIDWEST FREIGHT LINES", "DES MOINES", "IA"};
    }
    // A ready order with its companion.
    void readyOrder(std::int32_t pro, int lineHaul) {
        // outsideOrder writes the order with READYBILL "NO" and a first charge of 50, so it is
        // read back here and turned into a ready one.
        outsideOrder(pro);
        st.orders.clear();
        st.ORD.PRONUM = pro;
        st.orders.get(data::ORD_PROKEY);
        st.ORD.READYBILL = "YES";
        st.ORD.REV2 = Decimal(lineHaul);
        // The total must agree with the charges: 50 from outsideOrder plus the line haul, so 900
        // gives 950.
        st.ORD.TOTALBILL = Decimal(50 + lineHaul);
        st.ORD.AMTPAID = Decimal(20);
        st.orders.put();
        zor::testing::addRecord(st.orderExtras, [&] {
            st.ORX.PRONUM = pro;
            st.ORX.WEIGHT = 18500;
            st.ORX.PIECES = 14;
            st.ORX.COMMODITY = "SEED CORN";
            st.ORX.BOLNUM = "B-" + std::to_string(pro);
            st.ORX.PONUM = "PO 4471";
            st.ORX.DELDATE = TODAY - 1;
        });
    }
    station::Settings installation;
};

TEST_F(BillReady, BillsTheReadyOrdersPrintsAnInvoiceEachAndSkipsOneChangedMeanwhile) {
    readyOrder(100010, 900);
    readyOrder(100011, 1200);
    readyOrder(100012, 700);
    outsideOrder(100013);  // not ready
    // The run is built from the company set in SetUp, and its env is what BILLREADY gets below.
    reports::ReportRun run(st, installation);

    // The script is queued before BILLREADY starts and plays as the program asks for keys. The
    // change to 100011 therefore lands after the list is on screen and before F10 bills it.
    keys.then([&] {
            EXPECT_NE(keys.dump().find("100011  PRAIRIE GRAIN CO"), std::string::npos) << picture();
            EXPECT_EQ(keys.dump().find("100013"), std::string::npos) << "not ready: not listed";
            changeElsewhere(100011, [](data::OrdersRecord& o) { o.REV3 = Decimal(35); });  // meanwhile
        })
        .key(keys::F10)
        .key(keys::ESC);  // the printer port window: the device stays the standard printer
    keys.then([&] {
            EXPECT_NE(keys.dump().find("2 BILLED; SKIPPED, CHANGED ELSEWHERE: 100011"), std::string::npos) << picture();
        })
        .key(keys::ENTER);
    BILLREADY(st, run.env);
    EXPECT_EQ(keys.pending(), 0u);

    // The script types no date, so the orders are billed with the one the program offers, which is
    // TODAY.
    EXPECT_EQ(saved(100010).order->BILLDATE.value(), TODAY);
    EXPECT_EQ(saved(100011).order->BILLDATE.value(), 0) << "changed elsewhere: not billed";
    // The other station's 35 must survive, which shows that the skipped order was not written back
    // from the older copy.
    EXPECT_EQ(saved(100011).order->REV3.value(), Decimal(35));
    EXPECT_EQ(saved(100012).order->BILLDATE.value(), TODAY);
    const std::string printed = fileText(dir.path() / "PRN.TXT");
    const std::string expected =
        fileText(std::filesystem::path(ZOR_SOURCE_DIR) / "tests/billing/expected/invoices_100010_100012.txt");
    EXPECT_EQ(printed, expected);

    // A second run finds nothing left but the order skipped.
    const auto left = readyOrders(st);
    // 100010 and 100012 now carry a bill date, and 100013 is still "NO", which leaves 100011.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].listed.PRONUM.value(), 100011);
}

TEST_F(BillReady, NothingReadyIsSaid) {
    outsideOrder(100013);
    reports::ReportRun run(st, installation);
    keys.then([&] { EXPECT_NE(keys.dump().find(NOTHING_READY_TEXT), std::string::npos); }).key(keys::ENTER);
    BILLREADY(st, run.env);
    // With nothing to bill, the print file must not even be created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "PRN.TXT"));
}

}  // namespace
}  // namespace zor::billing::testing
