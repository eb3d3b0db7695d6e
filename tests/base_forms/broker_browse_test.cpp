// A brokerage carrier through its browse and all three pages: added, changed on page 3 and
// deleted, with the record read back after each step; and an add abandoned on page 2 and
// then on page 1, which leaves no record behind.
#include <cstring>

#include "base_form_fixture.hpp"
#include "basefiles/browse_engine.hpp"
#include "basefiles/browses.hpp"

namespace zor::basefiles::testing {
namespace {

class BrokerBrowse : public BaseFormTest {
protected:
    void SetUp() override {
        BaseFormTest::SetUp();
        trailerTypes({"VAN53"});
        zor::testing::addRecord(st.brokers, [&] {
            st.BRC.BRKCODE = 1;
            st.BRC.COMPANY = "ZEPHYR FREIGHT";
        });
    }
    // The broker with the number, as another station reads it now; false when there is none.
    bool broker(int code, data::BrokersRecord& out) {
        HeadlessStation other(dir);
        other.st.BRC.BRKCODE = static_cast<std::int16_t>(code);
        other.st.brokers.get(data::BRC_CODEKEY);
        if (other.st.brokers.error() != files::OK) return false;
        out = other.st.BRC;
        return true;
    }
    std::int64_t brokers() {
        HeadlessStation other(dir);
        return other.st.brokers.records();
    }
};

TEST_F(BrokerBrowse, AddedChangedOnPageThreeAndDeleted) {
    data::BrokersRecord b{};
    // Page 1: every field from the setup date (passed: today) to the locator.
    keys.key(keys::INS).key(keys::ENTER);
    keys.type("ACT").key(keys::ENTER).type("ACME BROKERS").key(keys::ENTER).type("100 MAIN ST").key(keys::ENTER);
    keys.type("OMAHA").key(keys::ENTER).type("NE").key(keys::ENTER).type("68102").key(keys::ENTER);
    keys.type("1234").key(keys::ENTER).type("BOB BAKER").key(keys::ENTER).type("MGR").key(keys::ENTER);
    keys.type("4025551212").key(keys::ENTER).type("4025551213").key(keys::ENTER).key(keys::ENTER).key(keys::ENTER);
    keys.type("VAN53").key(keys::ENTER).type("ACMEBRK").key(keys::F10);
    // Page 2.
    keys.then([&] { EXPECT_EQ(shownAt(2, 3, 8), "(Page 2)") << picture(); });
    keys.type("ACME PAYABLES").key(keys::ENTER).type("PO BOX 9").key(keys::ENTER).type("LINCOLN").key(keys::ENTER);
    keys.type("NE").key(keys::ENTER).type("68501").key(keys::ENTER).key(keys::ENTER).type("ANN ROSS").key(keys::ENTER);
    keys.type("AP").key(keys::ENTER).type("MIDWEST").key(keys::ENTER).key(keys::RIGHT).key(keys::ENTER);
    keys.type("12").key(keys::ENTER).type("CARGO MUTUAL").key(keys::ENTER).type("250000").key(keys::ENTER);
    keys.type("CP-77").key(keys::ENTER).type("123125").key(keys::F10);
    // Page 3.
    keys.then([&] { EXPECT_EQ(shownAt(2, 3, 8), "(Page 3)") << picture(); });
    keys.type("LIABILITY CO").key(keys::ENTER).type("LP-9").key(keys::ENTER).type("1000000").key(keys::ENTER);
    keys.type("063026").key(keys::ENTER).type("12-3456789").key(keys::ENTER).type("N").key(keys::ENTER);
    keys.type("MC1234").key(keys::ENTER).type("4025550000").key(keys::F10);

    keys.then([&] {
        EXPECT_EQ(scr.depth(), 1) << "back on the browse" << picture();
        ASSERT_TRUE(broker(2, b)) << "the next number";
        EXPECT_EQ(b.SETUPDATE.value(), TODAY);
        EXPECT_EQ(b.STATUS, "ACT");
        EXPECT_EQ(b.COMPANY, "ACME BROKERS");
        EXPECT_EQ(b.ADDRESS, "100 MAIN ST");
        EXPECT_EQ(b.CITY, "OMAHA");
        EXPECT_EQ(b.STATE, "NE");
        EXPECT_EQ(b.ZIP.value(), 68102);
        EXPECT_EQ(b.XZIP.value(), 1234);
        EXPECT_EQ(b.NAME1, "BOB BAKER");
        EXPECT_EQ(b.TITLE1, "MGR");
        EXPECT_EQ(b.PHONE1, "(402) 555-1212");
        EXPECT_EQ(b.PHONE2, "(402) 555-1213");
        EXPECT_TRUE(b.PHONE3.blank());
        EXPECT_EQ(b.TRLRSPEC, "VAN53");
        EXPECT_EQ(b.LOCATOR, "ACMEBRK");
        EXPECT_EQ(b.PAYCOMPANY, "ACME PAYABLES");
        EXPECT_EQ(b.PAYADDRESS, "PO BOX 9");
        EXPECT_EQ(b.PAYCITY, "LINCOLN");
        EXPECT_EQ(b.PAYSTATE, "NE");
        EXPECT_EQ(b.PAYZIP.value(), 68501);
        EXPECT_EQ(b.PAYXZIP.value(), 0);
        EXPECT_EQ(b.NAME2, "ANN ROSS");
        EXPECT_EQ(b.TITLE2, "AP");
        EXPECT_EQ(b.SERVAREA, "MIDWEST");
        EXPECT_EQ(b.AUTHORITY, "COMM");
        EXPECT_EQ(b.NUMUNITS.value(), 12);
        EXPECT_EQ(b.CARGOCO, "CARGO MUTUAL");
        EXPECT_EQ(b.CARGOAMT.trimmed(), "   $250,000");
        EXPECT_EQ(b.CARGOPOLICY, "CP-77");
        EXPECT_EQ(b.CARGOXDATE.value(), *dates::dayNumber(2025, 12, 31));
        EXPECT_EQ(b.LIABCOMPANY, "LIABILITY CO");
        EXPECT_EQ(b.LIABPOLICY, "LP-9");
        EXPECT_EQ(b.LIABAMT.trimmed(), " $1,000,000");
        EXPECT_EQ(b.LIABXDATE.value(), *dates::dayNumber(2026, 6, 30));
        EXPECT_EQ(b.FEDID, "12-3456789");
        EXPECT_EQ(b.CONTINFILE, "NO");
        EXPECT_EQ(b.ICCMC, "MC1234");
        EXPECT_EQ(b.FAX, "(402) 555-0000");
    });

    // The bar stands on the new record: change it on page 3 only.
    data::BrokersRecord added{};
    keys.then([&] { ASSERT_TRUE(broker(2, added)); })
        .key(keys::ENTER)
        .key(keys::F10)
        .key(keys::F10)
        .then([&] { EXPECT_EQ(shownAt(2, 3, 8), "(Page 3)") << picture(); })
        .type("NEW LIABILITY")
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(scr.depth(), 1) << picture();
            ASSERT_TRUE(broker(2, b));
            EXPECT_EQ(b.LIABCOMPANY, "NEW LIABILITY");
            data::BrokersRecord expected = added;
            expected.LIABCOMPANY = "NEW LIABILITY";
            EXPECT_EQ(0, std::memcmp(&b, &expected, sizeof b)) << "nothing else changed";
        });

    // Deleted: the form opens on the confirmation.
    keys.key(keys::DEL).key(keys::ENTER).then([&] {
        EXPECT_EQ(scr.depth(), 1) << picture();
        EXPECT_FALSE(broker(2, b));
        EXPECT_TRUE(broker(1, b)) << "the other carrier stays";
        EXPECT_EQ(brokers(), 1);
    });
    keys.key(keys::CTRL_ESC);
    maintainBrokers(st);
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(BrokerBrowse, AddLeftOnPageTwoAndThenOnPageOneLeavesNoRecord) {
    keys.key(keys::INS)
        .key(keys::ENTER)
        .key(keys::ENTER)
        .type("HALF DONE LINES")
        .key(keys::F10)
        .then([&] {
            EXPECT_EQ(shownAt(2, 3, 8), "(Page 2)") << picture();
            data::BrokersRecord b{};
            EXPECT_TRUE(broker(2, b)) << "page 1 is saved";
        })
        .key(keys::CTRL_ESC)
        .then([&] {
            EXPECT_EQ(shownAt(2, 4, 8), "(Page 1)") << "back on page 1" << picture();
            EXPECT_EQ(scr.nextField(), 18) << "on its save prompt";
        })
        .key(keys::CTRL_ESC)
        .then([&] {
            EXPECT_EQ(scr.depth(), 1) << picture();
            data::BrokersRecord b{};
            EXPECT_FALSE(broker(2, b));
            EXPECT_EQ(brokers(), 1);
        })
        .key(keys::CTRL_ESC);
    maintainBrokers(st);
    EXPECT_EQ(keys.pending(), 0u);
}

}  // namespace
}  // namespace zor::basefiles::testing
