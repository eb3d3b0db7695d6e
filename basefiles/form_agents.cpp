// UPDAGT: sales agents, one page (whatever its title says).
#include "basefiles/base_forms.hpp"
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"

namespace zor::basefiles {

// One page without .next, so its save completes the form. Positions count from the window's
// corner: starting at row 2 with 23 rows, it ends at row 24 (2 + 23 - 1) and leaves row 25 of the
// display to showBottom. The setup date is covered twice: runFormPage turns a zero into today on
// opening, and todayIfBlank does it again when the user empties the field.
FormPage agentsPage(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    // Keep this a reference. The bindings are used after this function has returned, when a local
    // copy of the record would be gone.
    data::AgentsRecord& a = st.AGT;
    return page({
        .file = &st.agents,
        .row = 2,
        .col = 18,
        .height = 23,
        .width = 46,
        .message = MessageLine{.col = 9},
        .title = "(Page 1)    SALES AGENT FORM",
        .titleCol = 4,
        .labelAreas = {{4, 4, 19, 13}},
        .line = VerticalLine{.col = 17, .fromRow = 4, .toRow = 21},
        .number = recordNumber("Agent Code", 19, bind(a.AGTCODE)),
        .setupDate = bind(a.SETUPDATE),
        .firstRow = 4,
        .firstCol = 19,
        .fields = fields({
            {
                field(5, 19, "Setup Date", pic::date(), bind(a.SETUPDATE), "act1", todayIfBlank()),
                field(6, 19, "Status", pic::text(5), bind(a.STATUS), "help42"),
                field(7, 19, "Name", pic::text(25), bind(a.NAME)),
                field(8, 19, "Address", pic::text(25), bind(a.ADDRESS)),
            },
            cityStateZip(9, 19, bind(a.CITY), bind(a.STATE), bind(a.ZIP), bind(a.XZIP)),
            {
                field(12, 19, "Pay Name", pic::text(25), bind(a.PAYNAME)),
                field(13, 19, "Address", pic::text(25), bind(a.PAYADDRESS)),
            },
            cityStateZip(14, 19, bind(a.PAYCITY), bind(a.PAYSTATE), bind(a.PAYZIP), bind(a.PAYXZIP)),
            {
                field(16, 19, "Phone 1", pic::phone(), bind(a.PHONE1)),
                field(17, 19, "Phone 2", pic::phone(), bind(a.PHONE2)),
                field(18, 19, "Fax ##", pic::phone(), bind(a.FAX)),
                field(19, 19, "Name 2", pic::text(18), bind(a.NAME2)),
                field(21, 19, "FED ID SS", pic::text(15), bind(a.FEDID)),
            },
        }),
        .save = {.text = LAST_PAGE_PROMPT, .row = 22, .col = 4, .saveRow = 22, .saveCol = 29},
    });
}

// The page built here is a temporary that lives until runFormPage returns. REQUEST must already be
// set, since modeOf throws on any other code.
void UPDAGT(station::Station& st) { runFormPage(st, agentsPage(st)); }

}  // namespace zor::basefiles
