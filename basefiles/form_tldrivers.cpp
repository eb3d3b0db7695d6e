// UPDTLD: trip-lease drivers, one page. The carrier is looked up even when its number is 0.
#include "basefiles/base_forms.hpp"
#include "basefiles/browses.hpp"
#include "basefiles/form_checks.hpp"
#include "basefiles/form_engine.hpp"
#include "basefiles/lookup_checks.hpp"
#include "basefiles/small_file_browses.hpp"

namespace zor::basefiles {

// There is no next page, so a successful save ends the form with REQUEST at Done. The seventeen
// entries are fields 2 to 18, followed by the save prompt at 19, the hidden save field at 20 and
// the delete confirmation at 21.
FormPage tlDriversPage(station::Station& st) {
    using namespace screen;
    using namespace base_forms;
    // The carrier and trailer lookups search through st.TLC and st.TTY, not st.TLD, so their
    // searches leave the driver being edited alone.
    data::TlDriversRecord& d = st.TLD;
    // SETUPDATE appears twice: as setupDate, so that a zero date is filled in when the page opens,
    // and as an ordinary entry the user can change. The four X dates use plain field(), not
    // expiryDate(), so they get no expiry colour or message. The label area ends at column 15,
    // which leaves the rule at column 16 unpainted.
    return page({
        .file = &st.tldrivers,
        .row = 2,
        .col = 16,
        .height = 23,
        .width = 44,
        .message = MessageLine{.col = 8},
        .title = "TRIPLEASE DRIVER FORM",
        .titleCol = 12,
        .labelAreas = {{4, 4, 19, 12}},
        .line = VerticalLine{.col = 16, .fromRow = 4, .toRow = 21},
        .number = recordNumber("TL Driver", 17, bind(d.TLDCODE)),
        .setupDate = bind(d.SETUPDATE),
        .firstRow = 4,
        .firstCol = 17,
        .fields = fields({
            {
                field(5, 17, "TL Carrier", number5(), bind(d.TLCCODE), "c1", carrierLookup(lookUpTlCarrier)),
                field(6, 17, "Setup Date", pic::date(), bind(d.SETUPDATE), "act1", todayIfBlank()),
                field(8, 17, "Name", pic::text(25), bind(d.NAME)),
                field(9, 17, "Address", pic::text(25), bind(d.ADDRESS)),
            },
            cityStateZip(10, 17, bind(d.CITY), bind(d.STATE), bind(d.ZIP), bind(d.XZIP)),
            {
                field(13, 17, "Phone1", pic::phone(), bind(d.PHONE1)),
                field(14, 17, "Phone2", pic::phone(), bind(d.PHONE2)),
                field(15, 17, "Trailer Spec", pic::text(9), bind(d.TRLRSPEC), "help41", trailerLookup(SHOTRLR)),
                field(16, 17, "Status", pic::text(5), bind(d.STATUS), "help42"),
                field(17, 17, "SS #", pic::text(15), bind(d.SSNUM)),
                field(18, 17, "LIC X Date", pic::date(), bind(d.LICXDATE)),
                field(19, 17, "DOT X Date", pic::date(), bind(d.DOTXDATE)),
                field(20, 17, "Phys X Date", pic::date(), bind(d.PHYSXDATE)),
                field(21, 17, "Test X Date", pic::date(), bind(d.TESTXDATE)),
            },
        }),
        .save = {.text = LAST_PAGE_PROMPT, .row = 22, .col = 4, .saveRow = 22, .saveCol = 29},
    });
}

void UPDTLD(station::Station& st) { runFormPage(st, tlDriversPage(st)); }

}  // namespace zor::basefiles
