// Expiry dates on the driver and broker forms: shown in the expired or due colour when not
// being edited, said on the message line when the cursor comes to them; the base files menu
// counts them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base_form_fixture.hpp"
#include "basefiles/basemenu.hpp"

namespace zor::basefiles::testing {
namespace {

constexpr screen::Attr SHOWN = 0x3F;  // the form's own colour
constexpr screen::Attr EXPIRED = 0x4F;
constexpr screen::Attr DUE = 0x6E;
constexpr screen::Attr EDITED = 0x70;

class ExpiryWarningsTest : public BaseFormTest {
protected:
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a page runs. Opening it truncates the file, so an empty string also clears the settings an
    // earlier case wrote.
    void writeSettings(const std::string& toml) { std::ofstream(dir.path() / "zor.toml") << toml; }
    // The 30 columns of the message line in the top frame, trimmed.
    std::string message(int col) const {
        // On a blank line the first erase removes everything and the second starts at npos + 1,
        // which is 0, so the result is an empty string and not an exception.
        std::string m = shownAt(1, col, 30);
        m.erase(0, m.find_first_not_of(' '));
        m.erase(m.find_last_not_of(' ') + 1);
        return m;
    }
};

// One date with the colour it should have while the cursor is elsewhere, and the text expected
// once the cursor reaches it.
struct DateCase {
    const char* name;
    std::int32_t date;
    screen::Attr attr;
    const char* message;  // "" keeps the mode text
};

// Page 2 of the driver form holds all five dates; each is in one state.
TEST_F(ExpiryWarningsTest, DriverDatesShowTheirStateAndSayItWhenTheCursorComesToThem) {
    // The member pointer lets one loop store and check dates held in different fields. The row is
    // counted within the window, from 1.
    struct Field {
        DateField data::DriversRecord::*date;
        int row;
        int entersFromFirst;  // Enter presses from the first data field to it
        DateCase c;
    };
    // The entries stand in cursor order, because the walk below only moves forward. TODAY + 31 is
    // one day past the 30 days that apply when no settings are written.
    const std::vector<Field> fields = {
        {&data::DriversRecord::INSXDATE, 7, 3, {"expired", TODAY - 1, EXPIRED, "DOCUMENT EXPIRED"}},
        {&data::DriversRecord::LICXDATE, 9, 5, {"due in 10 days", TODAY + 10, DUE, "DOCUMENT EXPIRES IN 10 DAYS"}},
        {&data::DriversRecord::DOTXDATE, 10, 6, {"beyond 30 days", TODAY + 31, SHOWN, ""}},
        {&data::DriversRecord::PHYSXDATE, 11, 7, {"no date", 0, SHOWN, ""}},
        {&data::DriversRecord::TESTXDATE, 12, 8, {"due today", TODAY, DUE, "DOCUMENT EXPIRES TODAY"}},
    };
    // The five dates go into one record, so a state that leaked from one field to its neighbour
    // would show.
    const std::int32_t pos = zor::testing::addRecord(st.drivers, [&] {
        st.DRV.DRVCODE = 1;
        st.DRV.NAME = "WALKER SAM";
        for (const Field& f : fields) st.DRV.*f.date = f.c.date;
    });
    openOn(st.drivers, pos, station::Request::Change);

    // The checks are only queued here and run inside runPage below, while the page waits for keys.
    // They hold references to the entries of fields, which must outlive that call.
    keys.then([&] {
        // Adding a window position to the window's own position counts the first cell twice, hence
        // the - 1. The window is asked inside the callback because it is not open when the
        // callback is queued.
        for (const Field& f : fields)
            EXPECT_EQ(keys.attr(scr.windowRow() + f.row - 1, scr.windowCol() + 15), f.c.attr) << f.c.name;
        EXPECT_EQ(message(5), "Record will be Changed");
    });
    // Turns presses counted from the first data field into steps from the previous date: 3, then 5
    // - 3 = 2, then 1 for the others.
    int at = 0;
    for (const Field& f : fields) {
        enters(f.entersFromFirst - at);
        at = f.entersFromFirst;
        keys.then([&] {
            // An empty message means the mode text must be back, so the date beyond 30 days also
            // shows that the warning of the date before it was removed.
            EXPECT_EQ(message(5), *f.c.message ? f.c.message : "Record will be Changed") << f.c.name;
            EXPECT_EQ(keys.attr(scr.windowRow() + f.row - 1, scr.windowCol() + 15), EDITED)
                << f.c.name << ": being edited";
        });
    }
    keys.key(keys::CTRL_ESC);
    runPage<driversPage2>(st);
    // Had the page ended early, queued checks would not have run and could not have failed;
    // nothing pending rules that out.
    EXPECT_EQ(keys.pending(), 0u);
}

// The cargo date on page 2 and the liability date on page 3 of the broker form, with the
// days ahead of zor.toml.
TEST_F(ExpiryWarningsTest, BrokerPolicyDatesWarnWithTheDaysAheadOfTheSettings) {
    // A liability date 20 days ahead is due without settings and plain with days_ahead = 5, while
    // one exactly 5 days ahead is still due: the limit itself counts.
    struct Case {
        const char* name;
        std::string settings;
        void (*page)(station::Station&);
        DateField data::BrokersRecord::*date;
        int row, col, enters, messageCol;
        DateCase c;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"cargo expired", "", runPage<brokersPage2>, &data::BrokersRecord::CARGOXDATE, 18, 18, 14, 8,
         {"", TODAY - 200, EXPIRED, "DOCUMENT EXPIRED"}},
        {"cargo due within 30", "", runPage<brokersPage2>, &data::BrokersRecord::CARGOXDATE, 18, 18, 14, 8,
         {"", TODAY + 30, DUE, "DOCUMENT EXPIRES IN 30 DAYS"}},
        {"liability due within 30", "", runPage<brokersPage3>, &data::BrokersRecord::LIABXDATE, 7, 19, 3, 6,
         {"", TODAY + 20, DUE, "DOCUMENT EXPIRES IN 20 DAYS"}},
        {"liability beyond 5 days ahead", "[warnings]\ndays_ahead = 5\n", runPage<brokersPage3>, &data::BrokersRecord::LIABXDATE, 7,
         19, 3, 6, {"", TODAY + 20, SHOWN, ""}},
        {"liability within 5 days ahead", "[warnings]\ndays_ahead = 5\n", runPage<brokersPage3>, &data::BrokersRecord::LIABXDATE, 7,
         19, 3, 6, {"", TODAY + 5, DUE, "DOCUMENT EXPIRES IN 5 DAYS"}},
    };
    // clang-format on
    std::int16_t code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        const std::int32_t pos = zor::testing::addRecord(st.brokers, [&] {
            // The cases share the fixture's data files, so the code goes up by one with each
            // record and no key is used twice.
            st.BRC.BRKCODE = ++code;
            st.BRC.COMPANY = "BLUE STAR CARRIERS";
            st.BRC.*c.date = c.c.date;
        });
        openOn(st.brokers, pos, station::Request::Change);
        // For the cargo date, row 18 and column 18 of a window at 3, 21 give screen row 20 and
        // column 38.
        keys.then([&] { EXPECT_EQ(keys.attr(scr.windowRow() + c.row - 1, scr.windowCol() + c.col - 1), c.c.attr); });
        enters(c.enters).then([&] {
            EXPECT_EQ(message(c.messageCol), *c.c.message ? c.c.message : "Record will be Changed");
            EXPECT_EQ(keys.attr(scr.windowRow() + c.row - 1, scr.windowCol() + c.col - 1), EDITED);
        });
        keys.key(keys::CTRL_ESC);
        c.page(st);
        EXPECT_EQ(keys.pending(), 0u);
    }
}

TEST_F(ExpiryWarningsTest, TheBaseFilesMenuCountsWhatIsExpiredAndDueOnItsBottomBar) {
    // Queues a read of the whole of row 25 and the key that leaves, then runs the menu. The
    // callback fills shown during BASEMENU, so the local is still alive when it is written.
    auto bottomBar = [&] {
        std::string shown;
        keys.then([&] { shown = keys.text(25, 1, 80); });
        keys.key(keys::CTRL_ESC);
        BASEMENU(st);
        return shown;
    };
    zor::testing::addRecord(st.drivers, [&] {
        st.DRV.DRVCODE = 1;
        st.DRV.NAME = "FAR AHEAD";
        st.DRV.DOTXDATE = TODAY + 31;
    });
    EXPECT_EQ(bottomBar(), std::string(80, ' ')) << "nothing expired or due: nothing shown";

    // One driver can add to both counts: yesterday's date is expired and the one three days ahead
    // is due.
    zor::testing::addRecord(st.drivers, [&] {
        st.DRV.DRVCODE = 2;
        st.DRV.NAME = "WALKER SAM";
        st.DRV.DOTXDATE = TODAY - 1;
        st.DRV.LICXDATE = TODAY + 3;
    });
    // A date that falls today counts as due and not expired, which brings the due count to 2
    // across both files.
    zor::testing::addRecord(st.brokers, [&] {
        st.BRC.BRKCODE = 1;
        st.BRC.COMPANY = "BLUE STAR CARRIERS";
        st.BRC.CARGOXDATE = TODAY;
    });
    const std::string note = "1 EXPIRED - 2 DUE";
    // The note is 17 characters long, so 62 blanks come first, the note fills columns 63 to 79 and
    // column 80 stays blank.
    EXPECT_EQ(bottomBar(), std::string(79 - note.size(), ' ') + note + " ");
}

}  // namespace
}  // namespace zor::basefiles::testing
