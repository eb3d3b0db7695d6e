// UPDTLC, TLC2: trip-lease owner/carriers on two pages, chained. The second page has no
// message line.
#include "basefiles/base_forms.hpp"
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/lookup_checks.hpp"
#include "basefiles/small_file_browses.hpp"

namespace zor::basefiles {

// Page 1 is saved before page 2 opens: savePage writes the record, sets REQUEST to Change and
// calls next. An add left unfinished on page 2 has therefore already stored page 1's data, and
// coming back here re-reads the record and makes the next save a rewrite. A delete ends on this
// page without going on to page 2.
FormPage tlCarriersPage1(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    // A reference, not a copy: the entries must be bound to the station's own record buffer, which
    // both pages share.
    data::TlCarriersRecord& c = st.TLC;
    // Sixteen entries make fields 2 to 17, with the prompt at 18 and the save field at 19. The
    // first address block starts at row 10, column 16, so it takes rows 10 and 11 with the state
    // at column 38; the pay-to block does the same on rows 15 and 16.
    return page({
        .file = &st.tlcarriers,
        .row = 3,
        .col = 9,
        .height = 21,
        .width = 43,
        .message = MessageLine{.col = 7},
        .title = "(Page 1)   TL OWNER/CARRIER FORM",
        .titleCol = 4,
        .labelAreas = {{4, 4, 17, 12}},
        .line = VerticalLine{.col = 15, .fromRow = 4, .toRow = 19},
        .number = recordNumber("TL Carrier", 16, bind(c.TLCCODE)),
        .setupDate = bind(c.SETUPDATE),
        .firstRow = 4,
        .firstCol = 16,
        .fields = fields({
            {
                field(5, 16, "Status", pic::text(5), bind(c.STATUS), "help42"),
                field(6, 16, "Setup Date", pic::date(), bind(c.SETUPDATE), "act1", todayIfBlank()),
                field(8, 16, "Company", pic::text(25), bind(c.COMPANY)),
                field(9, 16, "Address", pic::text(25), bind(c.ADDRESS)),
            },
            cityStateZip(10, 16, bind(c.CITY), bind(c.STATE), bind(c.ZIP), bind(c.XZIP)),
            {
                field(13, 16, "Pay To", pic::text(25), bind(c.PAYTO)),
                field(14, 16, "Address", pic::text(25), bind(c.PAYADDRESS)),
            },
            cityStateZip(15, 16, bind(c.PAYCITY), bind(c.PAYSTATE), bind(c.PAYZIP), bind(c.PAYXZIP)),
            {
                field(18, 16, "Trlr Spec", pic::text(9), bind(c.TRLRSPEC), "help41", trailerLookup(SHOTRLR)),
                field(19, 16, "** Locator", pic::text(12), bind(c.LOCATOR), "35"),
            },
        }),
        .save = {.text = NEXT_PAGE_PROMPT, .row = 20, .col = 4, .saveRow = 20, .saveCol = 28},
        .next = runPage<tlCarriersPage2>,
    });
}

// With no next page declared, a successful save here sets REQUEST to Done, and page 1's savePage
// takes that as the sign to close as well. Any other value on return brings page 1 back.
FormPage tlCarriersPage2(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    data::TlCarriersRecord& c = st.TLC;
    // CONT takes columns 23 to 26 and COMM 28 to 31, between the brackets at 22 and 32. The label
    // area at row 15, column 22 is 11 wide to cover them all, so moving the choice means changing
    // all three declarations.
    return page({
        .file = &st.tlcarriers,
        .row = 3,
        .col = 35,
        .height = 20,
        .width = 36,
        .title = "(Page 2)  TLC OWNER/CARRIER",
        .titleCol = 5,
        .labelAreas = {{4, 4, 15, 12}, {15, 22, 1, 11}, {19, 4, 1, 1}},
        .line = VerticalLine{.col = 15, .fromRow = 4, .toRow = 18},
        .items = choiceBrackets(15, 22, 32),
        .firstRow = 18,
        .firstCol = 13,
        .fields =
            {
                field(4, 16, "Phone1", pic::phone(), bind(c.PHONE1)),
                field(5, 16, "Phone2", pic::phone(), bind(c.PHONE2)),
                field(6, 16, "Phone3", pic::phone(), bind(c.PHONE3)),
                field(7, 16, "FAX ##", pic::phone(), bind(c.FAX)),
                field(9, 16, "Name1", pic::text(18), bind(c.NAME1)),
                field(10, 16, "Title1", pic::text(7), bind(c.TITLE1)),
                field(11, 16, "Name2", pic::text(18), bind(c.NAME2)),
                field(12, 16, "Title2", pic::text(7), bind(c.TITLE2)),
                field(14, 16, "Serv Area", pic::text(15), bind(c.SERVAREA)),
                choice(15, 16, "Authority", bind(c.AUTHORITY), {{"CONT", 23}, {"COMM", 28}}),
                field(16, 16, "Num Units", pic::count(), bind(c.NUMUNITS), "", inRange(0, 9999)),
                field(17, 16, "ICC MC ##", pic::text(6), bind(c.ICCMC)),
                field(18, 16, "FID SS ##", pic::text(12), bind(c.FEDID)),
            },
        .save = {.text = LAST_PAGE_PROMPT, .row = 19, .col = 4, .saveRow = 19, .saveCol = 29},
    });
}

void UPDTLC(station::Station& st) { runFormPage(st, tlCarriersPage1(st)); }

}  // namespace zor::basefiles
