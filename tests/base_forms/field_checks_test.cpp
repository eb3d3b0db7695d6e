// The completion checks that need no other file: the credit limit and unit count ranges
// (also when the field is left backwards), today's date for a blank setup date on opening
// and when the field is passed, and record fields no page shows, kept through a change.
#include "base_form_fixture.hpp"

using zor::station::Request;

namespace zor::basefiles::testing {
namespace {

// One value tried against a range check. Values outside the range are stored in the record and not
// typed, so the check has to catch them in a field the user only passes through.
struct RangeCase {
    std::string what;
    PageProc proc;
    // The number of the field on the page. Field 1 is hidden, so the cursor starts on field 2.
    int field;
    Decimal stored;
    std::string typed;  // empty: the stored value is left as it is
    int key;
    bool accepted;
};

// 99999999 units with 2 decimals is 999999.99, the highest credit limit accepted.
const Decimal MAX_CREDIT = Decimal::fromUnits(99999999, 2);

// The record with the stored value, opened for a change: customers by credit limit,
// brokerage carriers and trip-lease carriers by unit count.
std::int32_t storeFor(station::Station& st, PageProc proc, const Decimal& value) {
    // Page procedures are told apart by address; runPage with the same page is the same function
    // wherever it is named, so the comparison holds.
    if (proc == UPDACCT) {
        return zor::testing::addRecord(st.accounts, [&] {
            st.ACC.ACCTCODE = 1;
            st.ACC.COMPANY = "RANGE TEST CO";
            st.ACC.CREDITLIMIT = value;
        });
    }
    if (proc == runPage<brokersPage2>) {
        return zor::testing::addRecord(st.brokers, [&] {
            // The 16-bit count holds the values just outside the range, 10000 and -1, without
            // wrapping, so the page sees them as given.
            st.BRC.BRKCODE = 1;
            st.BRC.NUMUNITS = static_cast<std::int16_t>(value.whole());
        });
    }
    // Whatever is not one of the two pages above gets a trip-lease carrier, so a new page in the
    // table needs its own branch here and in fileFor.
    return zor::testing::addRecord(st.tlcarriers, [&] {
        st.TLC.TLCCODE = 1;
        st.TLC.NUMUNITS = static_cast<std::int16_t>(value.whole());
    });
}

// Must choose the same file as storeFor, because the position that function returns means
// something only in the file it came from.
files::DataFile& fileFor(station::Station& st, PageProc proc) {
    if (proc == UPDACCT) return st.accounts;
    if (proc == runPage<brokersPage2>) return st.brokers;
    return st.tlcarriers;
}

TEST(BaseFormRanges, OutsideTheRangeBeepsAndKeepsTheCursorEitherWay) {
    // The values sit on both sides of each limit tried: 999999.99 against 1000000.00, 0 against
    // -0.01, and 9999 against 10000. Leaving by Esc or Up must apply the same check as Enter.
    const std::vector<RangeCase> cases = {
        {"credit 999999.99 typed", UPDACCT, 6, 0, "999999.99", keys::ENTER, true},
        {"credit 0 typed", UPDACCT, 6, 5, "0", keys::ENTER, true},
        {"credit 999999.99 left backwards", UPDACCT, 6, MAX_CREDIT, "", keys::ESC, true},
        {"credit 1000000.00", UPDACCT, 6, Decimal(1000000), "", keys::ENTER, false},
        {"credit 1000000.00 left backwards", UPDACCT, 6, Decimal(1000000), "", keys::ESC, false},
        {"credit -0.01", UPDACCT, 6, Decimal::fromUnits(-1, 2), "", keys::ENTER, false},
        {"credit -0.01 left backwards", UPDACCT, 6, Decimal::fromUnits(-1, 2), "", keys::UP, false},
        {"units 9999 typed", runPage<brokersPage2>, 12, 0, "9999", keys::ENTER, true},
        {"units 10000", runPage<brokersPage2>, 12, 10000, "", keys::ENTER, false},
        {"units -1 left backwards", runPage<brokersPage2>, 12, -1, "", keys::ESC, false},
        {"trip-lease units 10000", runPage<tlCarriersPage2>, 12, 10000, "", keys::ESC, false},
        {"trip-lease units 0", runPage<tlCarriersPage2>, 12, 0, "", keys::ENTER, true},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory and station for each case let code 1 be used again and start the beep
        // count from zero.
        DataDir dir;
        HeadlessStation s(dir);
        const std::int32_t pos = storeFor(s.st, c.proc, c.stored);
        // Reads the record into the station's buffer, which the page edits in change mode, so it
        // has to come before the page runs.
        fileFor(s.st, c.proc).getAt(pos);
        s.st.REQUEST = Request::Change;
        // From field 2, the credit limit in field 6 takes 4 presses and the unit count in field 12
        // takes 10.
        for (int i = 2; i < c.field; ++i) s.keys.key(keys::ENTER);
        s.keys.type(c.typed).key(c.key).then([&] {
            EXPECT_EQ(s.keys.beeps(), c.accepted ? 0 : 1);
            // An accepted Enter goes one field on, 6 to 7; an accepted Esc goes one back, 6 to 5.
            // A refused value leaves the cursor where it was.
            const int next = keys::ENTER == c.key ? c.field + 1 : c.field - 1;
            EXPECT_EQ(s.scr.field(), c.accepted ? next : c.field);
        });
        s.keys.key(keys::CTRL_ESC);
        c.proc(s.st);
    }
}

// One first page with its setup date. The two functions hide which record is meant: add stores one
// with no setup date, and date returns a reference into the station's buffer, so it follows what
// the page does.
struct SetupDate {
    std::string page;
    PageProc proc;
    int field, row, col;
    // False only for the driver page, where a date cleared by the user stays blank when the cursor
    // moves on.
    bool checkedOnPassing;
    std::int32_t (*add)(station::Station&);
    DateField& (*date)(station::Station&);
};

const std::vector<SetupDate> SETUP_DATES = {
    {"UPDACCT", UPDACCT, 3, 6, 18, true,
     [](station::Station& st) { return zor::testing::addRecord(st.accounts, [&] { st.ACC.ACCTCODE = 1; }); },
     [](station::Station& st) -> DateField& { return st.ACC.SETUPDATE; }},
    {"UPDAGT", UPDAGT, 2, 5, 19, true,
     [](station::Station& st) { return zor::testing::addRecord(st.agents, [&] { st.AGT.AGTCODE = 1; }); },
     [](station::Station& st) -> DateField& { return st.AGT.SETUPDATE; }},
    {"UPDBRC", UPDBRC, 2, 5, 17, true,
     [](station::Station& st) { return zor::testing::addRecord(st.brokers, [&] { st.BRC.BRKCODE = 1; }); },
     [](station::Station& st) -> DateField& { return st.BRC.SETUPDATE; }},
    {"UPDDRV", UPDDRV, 2, 5, 17, false,
     [](station::Station& st) { return zor::testing::addRecord(st.drivers, [&] { st.DRV.DRVCODE = 1; }); },
     [](station::Station& st) -> DateField& { return st.DRV.SETUPDATE; }},
    {"UPDTLC", UPDTLC, 3, 6, 16, true,
     [](station::Station& st) { return zor::testing::addRecord(st.tlcarriers, [&] { st.TLC.TLCCODE = 1; }); },
     [](station::Station& st) -> DateField& { return st.TLC.SETUPDATE; }},
    {"UPDTLD", UPDTLD, 3, 6, 17, true,
     [](station::Station& st) {
         // The cursor passes the carrier code in field 2 on its way to the date. Without carrier 1
         // on file a lookup would open there and take the keys meant for the form.
         zor::testing::addRecord(st.tlcarriers, [&] { st.TLC.TLCCODE = 1; });
         return zor::testing::addRecord(st.tldrivers, [&] {
             st.TLD.TLDCODE = 1;
             st.TLD.TLCCODE = 1;
         });
     },
     [](station::Station& st) -> DateField& { return st.TLD.SETUPDATE; }},
};

// The trip-lease drivers are the fallback, so this list has to keep up with the entries of
// SETUP_DATES.
files::DataFile& firstPageFile(station::Station& st, PageProc proc) {
    if (proc == UPDACCT) return st.accounts;
    if (proc == UPDAGT) return st.agents;
    if (proc == UPDBRC) return st.brokers;
    if (proc == UPDDRV) return st.drivers;
    if (proc == UPDTLC) return st.tlcarriers;
    return st.tldrivers;
}

TEST(BaseFormSetupDate, BlankIsTodayOnOpeningAndAfterTheFieldIsPassed) {
    for (const SetupDate& d : SETUP_DATES) {
        SCOPED_TRACE(d.page);
        DataDir dir;
        HeadlessStation s(dir);
        // The source of today's date is shared by the whole process. It is fixed here and put back
        // at the end of the loop body, so later tests do not inherit it.
        dates::setTodaySource([] { return TODAY; });
        const std::int32_t pos = d.add(s.st);
        firstPageFile(s.st, d.proc).getAt(pos);
        s.st.REQUEST = Request::Change;
        // Reads the eight characters of the date from the screen at the time of the call, so the
        // same lambda serves before and after the field is edited.
        auto shown = [&] { return s.keys.text(s.scr.windowRow() + d.row - 1, s.scr.windowCol() + d.col - 1, 8); };
        // Runs before a key is taken: the date must already be in the record as well as on the
        // screen. The leading zero of the month is shown as a blank.
        s.keys.then([&] {
            EXPECT_EQ(shown(), " 6/30/25") << "on opening";
            EXPECT_EQ(d.date(s.st).value(), TODAY);
        });
        for (int i = 2; i < d.field; ++i) s.keys.key(keys::ENTER);
        // Del blanks the field and Enter passes it. A blank date is stored as 0 and shown as eight
        // spaces, which is what the driver page keeps.
        s.keys.key(keys::DEL).key(keys::ENTER).then([&] {
            EXPECT_EQ(s.scr.field(), d.field + 1);
            EXPECT_EQ(d.date(s.st).value(), d.checkedOnPassing ? TODAY : 0);
            EXPECT_EQ(shown(), d.checkedOnPassing ? " 6/30/25" : "        ");
        });
        s.keys.key(keys::CTRL_ESC);
        d.proc(s.st);
        dates::setTodaySource({});
    }
}

TEST_F(BaseFormTest, AddedRecordIsSetUpToday) {
    st.REQUEST = Request::Add;
    // F10 is pressed on the first data field with nothing typed, so the date in the saved record
    // can only come from the form.
    keys.key(keys::F10);
    UPDAGT(st);
    ASSERT_EQ(st.REQUEST, Request::Done);
    data::AgentsRecord saved{};
    ASSERT_TRUE(onDisk(&station::Station::agents, 1, saved));
    EXPECT_EQ(saved.SETUPDATE.value(), TODAY);
}

// The accounts' locator and the trip-lease driver's second name are on no page.
TEST_F(BaseFormTest, FieldsNoPageShowsKeepTheirValuesThroughAChange) {
    // The trip-lease driver below refers to carrier 1, which must exist when the form checks its
    // fields.
    tlCarrier(1, "ACME HAULING");
    const std::int32_t acc = zor::testing::addRecord(st.accounts, [&] {
        st.ACC.ACCTCODE = 1;
        st.ACC.COMPANY = "PRAIRIE GRAIN";
        st.ACC.CITY = "DES MOINES";
        st.ACC.LOCATOR = "PRAIRIE";
    });
    const std::int32_t tld = zor::testing::addRecord(st.tldrivers, [&] {
        st.TLD.TLDCODE = 1;
        st.TLD.TLCCODE = 1;
        st.TLD.NAME = "JOHN SMITH";
        st.TLD.CITY = "DES MOINES";
        st.TLD.NAME2 = "JANE SMITH";
    });

    openOn(st.accounts, acc, Request::Change);
    // Seven presses lead from field 2 to the city in field 9. Typing replaces the old text, so
    // AMES is expected and not a mix with DES MOINES.
    enters(7).type("AMES").key(keys::F10);
    UPDACCT(st);
    EXPECT_EQ(st.REQUEST, Request::Done);
    // Read into a record of its own, apart from the station's buffer, so the check sees what was
    // written and not what the form still holds.
    data::AccountsRecord account{};
    ASSERT_TRUE(onDisk(&station::Station::accounts, acc, account));
    EXPECT_EQ(account.CITY, "AMES");
    EXPECT_EQ(account.LOCATOR, "PRAIRIE");

    openOn(st.tldrivers, tld, Request::Change);
    // Here the city is field 6, four presses from field 2.
    enters(4).type("AMES").key(keys::F10);
    UPDTLD(st);
    EXPECT_EQ(st.REQUEST, Request::Done);
    data::TlDriversRecord driver{};
    ASSERT_TRUE(onDisk(&station::Station::tldrivers, tld, driver));
    EXPECT_EQ(driver.CITY, "AMES");
    EXPECT_EQ(driver.NAME2, "JANE SMITH");
}

}  // namespace
}  // namespace zor::basefiles::testing
