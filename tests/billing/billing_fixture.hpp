#pragma once
// A station on a fresh data directory for the freight-bill program: accounts, payees and a
// rate to bill with, orders written as an outside program writes them, and the order and its
// companion as another station reads them now.
#include <cstring>
#include <optional>

#include "base_forms/base_form_fixture.hpp"
#include "billing/order_form.hpp"

namespace zor::billing::testing {

namespace keys = screen::keys;
using basefiles::testing::BaseFormTest;
using basefiles::testing::TODAY;
using zor::testing::HeadlessStation;

// Field numbers of the two pages (1 is the hidden first field).
// clang-format off
enum Page1 { BOOK = 2, PICKUP, DELIVERY, SHIPPER, CONSIGNEE, BILLTO, COMMODITY, TRAILER, WEIGHT, PIECES, MILES, BOL, PO, NOTES };
enum Page2 { RATED = 2, LINEHAUL, EXTRAS, TOTAL, READY, DRIVER, DRIVERPAY, CARRIER, CARRIERPAY, BROKER, BROKERPAY, AGENT, AGENTPAY };
// clang-format on

class BillingTest : public BaseFormTest {
protected:
    void SetUp() override {
        BaseFormTest::SetUp();
        zor::testing::addAccount(st, 1, "PRAIRIE GRAIN CO", "AMES", "IA");
        zor::testing::addAccount(st, 2, "LAKESIDE FOODS", "CHICAGO", "IL");
        zor::testing::addAccount(st, 3, "DELTA PAPER", "MEMPHIS", "TN");
        zor::testing::addRecord(st.drivers, [&] {
            st.DRV.DRVCODE = 7;
            st.DRV.NAME = "HANSEN, ERIK";
        });
        zor::testing::addAgent(st, 4, "NORTHSTAR SALES");
    }

    // An order as an outside program writes it: every byte of the image set, from `seed`.
    std::int32_t outsideOrder(std::int32_t pro, unsigned seed = 1) {
        return zor::testing::addRecord(st.orders, [&] {
            auto* bytes = reinterpret_cast<unsigned char*>(&st.ORD);
            for (std::size_t i = 0; i < sizeof st.ORD; ++i)
                bytes[i] = static_cast<unsigned char>((i * 37 + seed) & 0x7F);
            st.ORD.PRONUM = pro;
            st.ORD.BOOKDATE = TODAY - 3;
            st.ORD.PUDATE = TODAY - 2;
            st.ORD.BILLDATE = 0;
            st.ORD.SHIPACCT = 1;
            st.ORD.CONSACCT = 2;
            st.ORD.BILLACCT = 1;
            st.ORD.REV1 = Decimal(50);
            st.ORD.REV2 = Decimal(900);
            st.ORD.REV3 = Decimal(0);
            st.ORD.TOTALBILL = Decimal(950);
            st.ORD.READYBILL = "NO";
            for (auto* pay : {&st.ORD.DRVGROSS, &st.ORD.TLCGROSS, &st.ORD.BRKGROSS, &st.ORD.AGTGROSS, &st.ORD.AMTPAID})
                *pay = Decimal(0);
            st.ORD.DRVCODE = 0;
            st.ORD.TLCCODE = 0;
            st.ORD.BRKCODE = 0;
            st.ORD.AGTCODE = 0;
        });
    }

    // The order of a PRO number and its companion as another station reads them now.
    struct Saved {
        std::optional<data::OrdersRecord> order;
        std::optional<data::OrderExtrasRecord> extras;
    };
    Saved saved(std::int32_t pro) {
        HeadlessStation other(dir);
        Saved s;
        other.st.orders.clear();
        other.st.ORD.PRONUM = pro;
        other.st.orders.get(data::ORD_PROKEY);
        if (other.st.orders.error() == files::OK) s.order = other.st.ORD;
        other.st.orderExtras.clear();
        other.st.ORX.PRONUM = pro;
        other.st.orderExtras.get(data::ORX_PROKEY);
        if (other.st.orderExtras.error() == files::OK) s.extras = other.st.ORX;
        return s;
    }

    // Another station changes an order under its hold and saves it.
    void changeElsewhere(std::int32_t pro, const std::function<void(data::OrdersRecord&)>& change) {
        HeadlessStation other(dir);
        other.st.orders.clear();
        other.st.ORD.PRONUM = pro;
        other.st.orders.hold();
        other.st.orders.get(data::ORD_PROKEY);
        ASSERT_EQ(other.st.orders.error(), files::OK);
        change(other.st.ORD);
        other.st.orders.put();
        ASSERT_EQ(other.st.orders.error(), files::OK);
    }

    // The order of a PRO number into the buffer for the form to change or delete.
    void openOrder(std::int32_t pro, station::Request request) {
        st.orders.clear();
        st.ORD.PRONUM = pro;
        st.orders.get(data::ORD_PROKEY);
        ASSERT_EQ(st.orders.error(), files::OK);
        st.REQUEST = request;
    }

    // Moves from the current field to `field` of the same page with Enter.
    screen::Headless& to(int from, int field) { return enters(field - from); }
};

}  // namespace zor::billing::testing
