// UPDACCT: customers and accounts, one page.
#include "basefiles/base_forms.hpp"
#include "basefiles/browses.hpp"
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/lookup_checks.hpp"
#include "basefiles/small_file_browses.hpp"

namespace zor::basefiles {

// Describes the page with its fields tied to the station's accounts record, so the result must not
// outlive the station. Rows 12 to 14 are left to the city, state and zip group, between Address in
// 11 and Name1 in 15; a field added above it means moving the rows below. The credit limit is
// checked from 0 to 99999999 units at two decimals, that is 999999.99.
FormPage accountsPage(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    // This must stay a reference: the fields are bound to the members of this record, and a local
    // copy would be gone once the function returns.
    data::AccountsRecord& a = st.ACC;
    return page({
        .file = &st.accounts,
        .row = 2,
        .col = 17,
        .height = 24,
        .width = 45,
        .message = MessageLine{.col = 9},
        .title = "CUSTOMERS / ACCOUNTS FORM",
        .titleCol = 11,
        .labelAreas = {{4, 5, 20, 12}, {8, 23, 1, 9}},
        .line = VerticalLine{.col = 17, .fromRow = 4, .toRow = 22},
        .number = recordNumber("ACCT Code", 18, bind(a.ACCTCODE)),
        .setupDate = bind(a.SETUPDATE),
        .items = choiceBrackets(8, 24, 31),
        .firstRow = 4,
        .firstCol = 18,
        .fields = fields({
            {
                field(5, 18, "Agent Code", number5(), bind(a.AGTCODE), "c1", agentLookup(lookUpAgent)),
                field(6, 18, "Setup Date", pic::date(), bind(a.SETUPDATE), "act1", todayIfBlank()),
                field(7, 18, "Trailer Reqd", pic::text(8), bind(a.TRAILERREQD), "help44", trailerLookup(SHOTRLR)),
                choice(8, 18, "Call List", bind(a.CALLLIST), {{"NO", 25}, {"YES", 28}}),
                field(9, 18, "Credit Limit", dollarsAndCents(), bind(a.CREDITLIMIT), "",
                      inRange(0, Decimal::fromUnits(99999999, 2))),
                field(10, 18, "Company", pic::text(25), bind(a.COMPANY)),
                field(11, 18, "Address", pic::text(25), bind(a.ADDRESS)),
            },
            cityStateZip(12, 18, bind(a.CITY), bind(a.STATE), bind(a.ZIP), bind(a.XZIP)),
            {
                field(15, 18, "Name1", pic::text(18), bind(a.NAME1)),
                field(16, 18, "Title1", pic::text(7), bind(a.TITLE1)),
                field(17, 18, "Phone 1", pic::phone(), bind(a.PHONE1), "act2"),
                field(18, 18, "Name2", pic::text(18), bind(a.NAME2)),
                field(19, 18, "Title2", pic::text(7), bind(a.TITLE2)),
                field(20, 18, "Phone2", pic::phone(), bind(a.PHONE2), "act3"),
                field(21, 18, "FAX ##", pic::phone(), bind(a.FAX)),
                field(22, 18, "Product", pic::text(25), bind(a.PRODUCT), "38", labelLookup(SHOWLABEL)),
            },
        }),
        .save = {.text = LAST_PAGE_PROMPT, .row = 23, .col = 5, .saveRow = 23, .saveCol = 30},
    });
}

// The page is built anew for each call and lives until runFormPage returns. accountsBrowse names
// this procedure as its form, so the signature has to fit the form member of NamedFileBrowse.
void UPDACCT(station::Station& st) { runFormPage(st, accountsPage(st)); }

}  // namespace zor::basefiles
