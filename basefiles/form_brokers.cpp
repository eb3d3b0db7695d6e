// UPDBRC, BRC2, BRC3: brokerage carriers on three pages, chained. The cargo and liability
// policy dates warn of papers running out.
#include "basefiles/base_forms.hpp"
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/lookup_checks.hpp"
#include "basefiles/small_file_browses.hpp"
#include "station/expiring_documents.hpp"

namespace zor::basefiles {

// The page only names brokersPage2 as a template argument: runPage builds page 2 when the chain
// reaches it, so nothing of that page is computed here. Its signature must stay a FormPage from a
// Station&, or runPage no longer accepts it. cityStateZip yields several fields at once, which is
// why the lists are groups that fields() joins; their order is the cursor's order, and the engine
// numbers the data fields from 2, so Setup Date is field 2.
FormPage brokersPage1(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    // The three pages bind into this same st.BRC, so a later page works on what the earlier ones
    // left there. A copy here would cut page 1 off from the other two.
    data::BrokersRecord& b = st.BRC;
    return page({
        .file = &st.brokers,
        .row = 2,
        .col = 1,
        .height = 22,
        .width = 44,
        .message = MessageLine{.col = 8},
        .title = "(Page 1)    BROKERAGE CARRIER FORM",
        .titleCol = 4,
        .labelAreas = {{4, 4, 18, 11}},
        .line = VerticalLine{.col = 16, .fromRow = 4, .toRow = 20},
        .number = recordNumber("BRK Carrier", 17, bind(b.BRKCODE)),
        .setupDate = bind(b.SETUPDATE),
        .firstRow = 4,
        .firstCol = 17,
        .fields = fields({
            {
                field(5, 17, "Setup Date", pic::date(), bind(b.SETUPDATE), "act1", todayIfBlank()),
                field(6, 17, "Status", pic::text(5), bind(b.STATUS), "help42"),
                field(7, 17, "Company", pic::text(25), bind(b.COMPANY)),
                field(8, 17, "Address", pic::text(25), bind(b.ADDRESS)),
            },
            cityStateZip(9, 17, bind(b.CITY), bind(b.STATE), bind(b.ZIP), bind(b.XZIP)),
            {
                field(12, 17, "Name  1", pic::text(18), bind(b.NAME1)),
                field(13, 17, "Title 1", pic::text(7), bind(b.TITLE1)),
                field(14, 17, "Phone 1", pic::phone(), bind(b.PHONE1)),
                field(15, 17, "Phone 2", pic::phone(), bind(b.PHONE2)),
                field(16, 17, "Phone 3", pic::phone(), bind(b.PHONE3)),
                field(17, 17, "Phone 4", pic::phone(), bind(b.PHONE4)),
                field(19, 17, "Trlr Specs", pic::text(9), bind(b.TRLRSPEC), "help41", trailerLookup(SHOTRLR)),
                field(20, 17, "** Locator", pic::text(12), bind(b.LOCATOR), "36"),
            },
        }),
        .save = {.text = NEXT_PAGE_PROMPT, .row = 21, .col = 4, .saveRow = 21, .saveCol = 28},
        .next = runPage<brokersPage2>,
    });
}

// There is no .number and no .setupDate, so showStatus prints only the message and runFormPage
// defaults no date. The Authority columns have to agree with each other: CONT fills 26 to 29, COMM
// 31 to 34, and the brackets stand at 25 and 35, which is also the label area of 11 columns from
// 25. A longer choice word means moving all of them. Num Units accepts 0 and 9999 themselves,
// while 10000 is refused.
FormPage brokersPage2(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    // markedWindowOf finds a field's place in the record from the address bound here. A field
    // bound to a variable outside the file's buffer would never be marked as changed by another
    // station.
    data::BrokersRecord& b = st.BRC;
    return page({
        .file = &st.brokers,
        .row = 3,
        .col = 21,
        .height = 20,
        .width = 44,
        .message = MessageLine{.col = 8},
        .title = "(Page 2)       BROKERAGE CARRIER FORM",
        .titleCol = 3,
        .labelAreas = {{4, 3, 16, 14}, {12, 25, 1, 11}},
        .line = VerticalLine{.col = 17, .fromRow = 4, .toRow = 18},
        .labelCol = 3,
        .items = choiceBrackets(12, 25, 35),
        .firstRow = 1,
        .firstCol = 38,
        .fields = fields({
            {
                field(4, 18, "Pay Company", pic::text(25), bind(b.PAYCOMPANY)),
                field(5, 18, "Address", pic::text(25), bind(b.PAYADDRESS)),
            },
            cityStateZip(6, 18, bind(b.PAYCITY), bind(b.PAYSTATE), bind(b.PAYZIP), bind(b.PAYXZIP)),
            {
                field(8, 18, "Name2", pic::text(18), bind(b.NAME2)),
                field(9, 18, "Title", pic::text(7), bind(b.TITLE2)),
                field(11, 18, "Serv Area", pic::text(15), bind(b.SERVAREA)),
                choice(12, 18, "Authority", bind(b.AUTHORITY), {{"CONT", 26}, {"COMM", 31}}),
                field(13, 18, "Num Units", pic::count(), bind(b.NUMUNITS), "", inRange(0, 9999)),
                field(15, 18, "Cargo Ins Co.", pic::text(20), bind(b.CARGOCO)),
                field(16, 18, "Cargo Cov Amt", pic::dollars(), bind(b.CARGOAMT)),
                field(17, 18, "Cargo Policy", pic::text(15), bind(b.CARGOPOLICY)),
                expiryDate(18, 18, "Cargo X Date", bind(b.CARGOXDATE), station::warningDaysAhead(st)),
            },
        }),
        .save = {.text = NEXT_PAGE_PROMPT, .row = 19, .col = 3, .saveRow = 19, .saveCol = 27},
        .next = runPage<brokersPage3>,
    });
}

// Without .next this page ends the chain. The YES and NO columns follow the same rule as Authority
// on page 2: YES fills 25 to 27, NO 29 to 30, with brackets at 24 and 31. Each list entry is one
// field here, so no fields() call is needed, and Liab X Date, the fourth entry, is field 5.
FormPage brokersPage3(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    data::BrokersRecord& b = st.BRC;
    return page({
        .file = &st.brokers,
        .row = 10,
        .col = 39,
        .height = 14,
        .width = 40,
        .message = MessageLine{.col = 6},
        .title = "(Page 3)      BROKERAGE CARRIER FORM",
        .titleCol = 3,
        .labelAreas = {{4, 3, 10, 14}, {10, 24, 1, 8}},
        .line = VerticalLine{.col = 18, .fromRow = 4, .toRow = 12},
        .labelCol = 3,
        .items = choiceBrackets(10, 24, 31),
        .firstRow = 1,
        .firstCol = 36,
        .fields =
            {
                field(4, 19, "Liab Company", pic::text(20), bind(b.LIABCOMPANY)),
                field(5, 19, "Liab Policy", pic::text(15), bind(b.LIABPOLICY)),
                field(6, 19, "Liab Amt", pic::dollars(), bind(b.LIABAMT)),
                expiryDate(7, 19, "Liab X Date", bind(b.LIABXDATE), station::warningDaysAhead(st)),
                field(9, 19, "Fed ID Number", pic::text(12), bind(b.FEDID)),
                choice(10, 19, "Cont In File", bind(b.CONTINFILE), {{"YES", 25}, {"NO", 29}}),
                field(11, 19, "ICC MC Number", pic::text(6), bind(b.ICCMC)),
                field(12, 19, "Fax Number", pic::phone(), bind(b.FAX)),
            },
        .save = {.text = LAST_PAGE_PROMPT, .row = 13, .col = 3, .saveRow = 13, .saveCol = 28},
    });
}

// Only page 1 is started here; the others follow through .next. Starting at a later page would
// skip the setup date default, which page 1 alone declares.
void UPDBRC(station::Station& st) { runFormPage(st, brokersPage1(st)); }

}  // namespace zor::basefiles
