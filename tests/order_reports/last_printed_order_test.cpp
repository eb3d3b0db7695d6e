/*
 * Checks that a report can step back to the order it printed last, for a group footer, and then
 * resume at the order that ended the group. The fixture leaves order 1 remembered and order 2
 * read; each test calls refill() and then readStoppedAgain(), and readOn() shows where reading
 * goes on.
 */
#include "reports/last_printed_order.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "order_reports/order_report_fixture.hpp"

namespace zor::reports {
namespace {

// Orders 1..4 of shippers 10, 20, 20, 30 in shipper order; the group of shipper 10 ends when
// order 2 has been read.
class LastPrintedOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::addOrders(st, 4, [](data::OrdersRecord& o, int i) {
            o.PRONUM = i;
            o.SHIPACCT = static_cast<std::int16_t>(i == 1 ? 10 : i == 4 ? 30 : 20);
        });
        st.orders.set(data::ORD_SHIPKEY);
        st.orders.next();
        // This must run while order 1 is still in the buffer, since the next read puts order 2
        // into ORD.
        last.remember();
        st.orders.next();
        ASSERT_EQ(st.ORD.PRONUM, 2);
    }

    std::vector<int> readOn() {
        std::vector<int> pros{st.ORD.PRONUM};
        for (st.orders.next(); st.orders.error() == files::OK; st.orders.next()) pros.push_back(st.ORD.PRONUM);
        return pros;
    }

    // Members are built in this order and each needs the one before it: the station its directory,
    // last the station's orders.
    testing::DataDir dataDir;
    testing::HeadlessStation headless{dataDir};
    station::Station& st = headless.st;
    LastPrintedOrder last{st.orders, data::ORD_SHIPKEY};
};

TEST_F(LastPrintedOrderTest, TheFooterSeesTheLastPrintedOrderAndReadingGoesOnWhereItStopped) {
    last.refill();
    EXPECT_EQ(st.ORD.PRONUM, 1);
    last.readStoppedAgain();
    EXPECT_EQ(readOn(), (std::vector<int>{2, 3, 4}));
}

TEST_F(LastPrintedOrderTest, AnOrderTakenAwayMeanwhileIsNeitherLostNorReplacedByTheNext) {
    files::FileEnv otherEnv(dataDir.path(), testing::FIXTURE_PASSWORD);
    station::Station other(otherEnv);
    other.orders.open();
    last.refill();
    for (int pro : {1, 2}) {  // the outside writer removes the printed order and the one read after it
        other.ORD.PRONUM = pro;
        other.orders.get(data::ORD_PROKEY);
        ASSERT_EQ(other.orders.error(), files::OK) << other.orders.errorText();
        other.orders.del();
        ASSERT_EQ(other.orders.error(), files::OK) << other.orders.errorText();
    }
    // Order 2 is gone from the file by now, so its fields can't come from reading it there again.
    last.readStoppedAgain();
    EXPECT_EQ(st.ORD.SHIPACCT, 20);
    EXPECT_EQ(readOn(), (std::vector<int>{2, 3, 4})) << "order 2 as it was read, then the rest in key order";
}

}  // namespace
}  // namespace zor::reports
