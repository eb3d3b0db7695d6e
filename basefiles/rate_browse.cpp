// The rate browse as a member of the browse engine: the list of one shipper's rates through
// RAT:SHIPKEY, the shipper entry with its account lookup, the free memory, no locator.
#include "basefiles/rate_browse.hpp"

#include <algorithm>

#include "basefiles/browse_engine.hpp"
#include "basefiles/browse_standard.hpp"
#include "basefiles/browses.hpp"
#include "basefiles/lookup_checks.hpp"
#include "basefiles/rate_form.hpp"

namespace zor::basefiles {
namespace {

constexpr screen::Attr WINDOW_ATTR = 0x17;
constexpr screen::Attr BAR_ATTR = 0x1F;
constexpr int SHIPPER_ROW = 4;
constexpr int SHIPPER_ENTRY = 2;
constexpr int MEMORY_COL = 67;

void showFreeMemory(Browse& b) { b.screen().showFreeMemory(SHIPPER_ROW, MEMORY_COL); }

// The shipper entry completed forward: an account on file (else one picked through lookUpAccount)
// becomes the current shipper, and the list shows its rates from the first.
void shipperEntered(Browse& b, int field) {
    if (field != SHIPPER_ENTRY) return;
    // Esc leaves through the first field: no account is looked up on the way out.
    if (b.screen().lastKey() == screen::keys::ESC) return;
    static const Check onFile = accountLookup(lookUpAccount, false);
    CheckContext ctx{b.station(), field};
    if (!onFile(ctx)) {
        b.screen().select(SHIPPER_ENTRY);
        return;
    }
    b.scopeToBuffer();
    b.setBarIndex(1);
    b.firstPage();
    b.setRecordsExist(true);
}

BrowseDecl rateBrowse() {
    using namespace screen;
    const files::FileLayout& layout = data::RATES;
    return {
        .name = "SHOWRATE",
        .layout = &layout,
        .listKey = data::RAT_SHIPKEY,
        .columns =
            {
                {4, fieldNamed(layout, "SHIPACCT"), pic::number("####0")},
                {11, fieldNamed(layout, "RCODE"), pic::number("#####0")},
                {19, fieldNamed(layout, "CONSACCT"), pic::number("####0")},
                {26, fieldNamed(layout, "DESTCITY"), pic::text(20)},
                {47, fieldNamed(layout, "DESTST"), pic::text(2)},
                {50, fieldNamed(layout, "COMMODITY"), pic::text(25)},
            },
        .window =
            {
                .row = 4,
                .col = 3,
                .height = 18,
                .width = 76,
                .attr = WINDOW_ATTR,
                .help = "t",
                .items =
                    {
                        box(1, 1, 18, 76),
                        hrule(8, 1, 76, Line::Double),
                        text(2, 32, "RATE FILE UPDATE"),
                        text(SHIPPER_ROW, 4, "["),
                        text(SHIPPER_ROW, 10, "]  SHIP ACCT"),
                        text(SHIPPER_ROW, 59, "MEMORY"),
                        text(6, 5, "SHIP           CONS"),
                        text(7, 5, "ACCT   RCODE   ACCT  DESTINATION             COMMODITY"),
                        bar(2, 4, 70, BAR_ATTR),
                        bar(SHIPPER_ROW, 4, 1, BAR_ATTR),
                        bar(SHIPPER_ROW, 10, 19, BAR_ATTR),
                        paint(6, 5, 2, 70, BAR_ATTR),
                    },
            },
        .listRow = 9,
        .barCol = 3,
        .barWidth = 73,
        .pageSize = 9,
        .locator = std::nullopt,
        .firstFieldRow = SHIPPER_ROW,
        .firstFieldCol = 74,
        .preBarFieldRow = SHIPPER_ROW,
        .preBarFieldCol = 10,
        .extraFields =
            [](Browse& b) {
                return std::vector<FieldDecl>{
                    entry(SHIPPER_ROW, 5, pic::number("####0"), bind(b.station().RAT.SHIPACCT), "c1")};
            },
        .role = BrowseRole::Maintenance,
        .addRule = AddRule::NextNumber,
        .number = NumberDecl{.key = data::RAT_CODEKEY, .field = fieldNamed(layout, "RCODE"), .first = FIRST_RATE_CODE},
        .form = UPDRATE,
        // The current shipper is the one in the buffer; nothing is listed before it is entered.
        .onOpen = [](Browse& b) { b.scopeToBuffer(); },
        .onLoopTop =
            [](Browse& b) {
                b.putScope();
                showFreeMemory(b);
            },
        .onField = shipperEntered,
        .beforeAddForm = [](Browse& b) { b.putScope(); },
        .fieldWhenEmpty = SHIPPER_ENTRY,  // another shipper can be chosen
    };
}

}  // namespace

const BrowseDecl& SHOWRATE_BROWSE() {
    static const BrowseDecl d = rateBrowse();
    return d;
}

void SHOWRATE(station::Station& st) { runBrowse(st, SHOWRATE_BROWSE()); }

}  // namespace zor::basefiles
