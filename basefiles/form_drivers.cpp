// UPDDRV, DRV2: company drivers on two pages, chained. The setup date is defaulted when
// the first page opens only; the five expiry dates of page 2 warn of papers running out.
#include "basefiles/base_forms.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/lookup_checks.hpp"
#include "basefiles/small_file_browses.hpp"
#include "station/expiring_documents.hpp"

namespace zor::basefiles {

// Setup Date carries no todayIfBlank here, unlike the agent and broker forms: a zero found on
// opening becomes today, but a date the user empties stays zero. The two label areas make one
// block with a notch: the first covers rows 4 to 22 in columns 5 to 14, the second adds column 4
// for rows 4 to 21 only, so row 22, where the save prompt starts at column 5, keeps column 4 out.
FormPage driversPage1(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    // Both pages bind into this one record, and the bindings are read long after this function
    // ends, so it has to be a reference.
    data::DriversRecord& d = st.DRV;
    return page({
        .file = &st.drivers,
        .row = 2,
        .col = 9,
        .height = 23,
        .width = 44,
        .message = MessageLine{.col = 8},
        .title = "(Page 1)     COMPANY DRIVER FORM",
        .titleCol = 5,
        .labelAreas = {{4, 5, 19, 10}, {4, 4, 18, 1}},
        .line = VerticalLine{.col = 16, .fromRow = 4, .toRow = 21},
        .number = recordNumber("Driver", 17, bind(d.DRVCODE)),
        .setupDate = bind(d.SETUPDATE),
        .firstRow = 4,
        .firstCol = 17,
        .fields = fields({
            {
                field(5, 17, "Setup Date", pic::date(), bind(d.SETUPDATE), "act1"),
                field(6, 17, "Status", pic::text(5), bind(d.STATUS), "help42"),
                field(8, 17, "Name", pic::text(25), bind(d.NAME)),
                field(9, 17, "Address", pic::text(25), bind(d.ADDRESS)),
            },
            cityStateZip(10, 17, bind(d.CITY), bind(d.STATE), bind(d.ZIP), bind(d.XZIP)),
            {
                field(13, 17, "Pay Name", pic::text(25), bind(d.PAYNAME)),
                field(14, 17, "Address", pic::text(25), bind(d.PAYADDRESS)),
            },
            cityStateZip(15, 17, bind(d.PAYCITY), bind(d.PAYSTATE), bind(d.PAYZIP), bind(d.PAYXZIP)),
            {
                field(18, 17, "Phone1", pic::phone(), bind(d.PHONE1)),
                field(19, 17, "Phone2", pic::phone(), bind(d.PHONE2)),
                field(20, 17, "Name2", pic::text(18), bind(d.NAME2)),
                field(21, 17, "Trlr Spec", pic::text(9), bind(d.TRLRSPEC), "help41", trailerLookup(SHOTRLR)),
            },
        }),
        .save = {.text = NEXT_PAGE_PROMPT, .row = 22, .col = 5, .saveRow = 22, .saveCol = 29},
        .next = runPage<driversPage2>,
    });
}

// Built by runPage when page 1 chains to it. With no .setupDate bound, runFormPage leaves the
// setup date alone here. Every list entry is one field, numbered from 2 in list order: Insur Co is
// field 2, Ins X Date field 5 and Test X Date field 10. Moving an entry therefore changes the
// cursor's path as well as its number.
FormPage driversPage2(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    data::DriversRecord& d = st.DRV;
    // Fetched once per building of the page, so the five expiry dates all get the same number of
    // days.
    const int warnDays = station::warningDaysAhead(st);
    return page({
        .file = &st.drivers,
        .row = 6,
        .col = 39,
        .height = 14,
        .width = 37,
        .message = MessageLine{.col = 5},
        .title = "(Page 2)    COMPANY DRIVER FORM",
        .titleCol = 3,
        .labelAreas = {{4, 3, 10, 11}},
        .line = VerticalLine{.col = 15, .fromRow = 4, .toRow = 12},
        .labelCol = 3,
        .firstRow = 1,
        .firstCol = 35,
        .fields =
            {
                field(4, 16, "Insur Co", pic::text(20), bind(d.INSURCO)),
                field(5, 16, "Insur Amt", pic::dollars(), bind(d.INSURAMT)),
                field(6, 16, "Ins Policy", pic::text(15), bind(d.INSPOLICY)),
                expiryDate(7, 16, "Ins X Date", bind(d.INSXDATE), warnDays),
                field(8, 16, "Fed ID SS", pic::text(15), bind(d.FEDID)),
                expiryDate(9, 16, "LIC X Date", bind(d.LICXDATE), warnDays),
                expiryDate(10, 16, "DOT X Date", bind(d.DOTXDATE), warnDays),
                expiryDate(11, 16, "Phys X Date", bind(d.PHYSXDATE), warnDays),
                expiryDate(12, 16, "Test X Date", bind(d.TESTXDATE), warnDays),
            },
        .save = {.text = LAST_PAGE_PROMPT, .row = 13, .col = 3, .saveRow = 13, .saveCol = 28},
    });
}

// Opens page 1 only, with the request code already set by the caller; page 2 runs through .next.
void UPDDRV(station::Station& st) { runFormPage(st, driversPage1(st)); }

}  // namespace zor::basefiles
