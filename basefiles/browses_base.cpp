// The browse tables of the six name-ordered base files, as one table row each.
#include "basefiles/base_forms.hpp"
#include "basefiles/browse_engine.hpp"
#include "basefiles/browse_standard.hpp"
#include "basefiles/browses.hpp"

namespace zor::basefiles {
namespace {

using station::Station;
using Role = BrowseRole;

// The spacing is part of the layout: ACCT and two blanks make 6 characters, so from heading column
// 4 COMPANY begins at column 10, the name column. Both account browses use this text, so a change
// shows in both.
const char* const ACC_HEADING = "ACCT  COMPANY                   CITY               STATE";
// AGT and three blanks make 6 characters, which from heading column 5 puts AGENCY NAME at column
// 11, where both agent browses have their names.
const char* const AGT_HEADING = "AGT   AGENCY NAME                CITY                STATE";
// Here only two blanks follow TLC: 5 characters from heading column 5 lead to column 10, the name
// column of both carrier browses.
const char* const TLC_HEADING = "TLC  CARRIER / OWNER NAME      CITY               STATE";

}  // namespace

// The declaration is a local static: it is built on the first call, and the returned reference
// stays valid for the rest of the run. If a field name is unknown, the exception leaves it unbuilt
// and the next call tries again. The columns must not overlap: number in 4 to 8, name in 10 to 34,
// city in 36 to 55, state in 57 and 58, all under a bar from 3 to 59.
const BrowseDecl& accountsBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWACCT", .layout = &data::ACCOUNTS,
        .numberKey = data::ACC_CODEKEY, .nameKey = data::ACC_NAMEKEY,
        .numberField = "ACCTCODE", .nameField = "COMPANY", .cityField = "CITY", .stateField = "STATE",
        .height = 18, .width = 61, .row = 5, .col = 11,
        .title = "ACCOUNTS UPDATE", .titleCol = 24,
        .locatorLabel = "] COMPANY NAME", .bracketCol = 3,
        .heading = ACC_HEADING, .headingCol = 4,
        .pageSize = 10, .nameCol = 10, .cityCol = 36, .stateCol = 57, .barWidth = 57,
        .titleBar = {.row = 2, .col = 3, .width = 57},
        .labelBar = {.row = 4, .col = 29, .width = 22},
        .headingBar = {.row = 6, .col = 3, .width = 58},
        .role = Role::Maintenance, .form = UPDACCT,
    });
    // clang-format on
    return d;
}

// Reads the same file by the same keys as accountsBrowse, but as a lookup and without a form, so
// its form member is an empty std::function, which throws when called. The bracket stands in
// column 4, which moves the label to 4 + 1 + 25 = 30; the label bar starts at 30 to match. Moving
// the bracket means moving that bar as well.
const BrowseDecl& accountLookupBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOACCT", .layout = &data::ACCOUNTS,
        .numberKey = data::ACC_CODEKEY, .nameKey = data::ACC_NAMEKEY,
        .numberField = "ACCTCODE", .nameField = "COMPANY", .cityField = "CITY", .stateField = "STATE",
        .height = 18, .width = 61, .row = 5, .col = 11,
        .title = "ACCOUNTS LOOKUP", .titleCol = 24,
        .locatorLabel = "] COMPANY NAME", .bracketCol = 4,
        .heading = ACC_HEADING, .headingCol = 4,
        .pageSize = 10, .nameCol = 10, .cityCol = 36, .stateCol = 57, .barWidth = 57,
        .titleBar = {.row = 2, .col = 3, .width = 58},
        .labelBar = {.row = 4, .col = 30, .width = 21},
        .headingBar = {.row = 6, .col = 4, .width = 56},
        .role = Role::Lookup,
    });
    // clang-format on
    return d;
}

// The page of 8 goes with the height of 16: rows 8 to 15 hold the list and row 16 the bottom frame
// line. The agent columns are set wider apart than those of the accounts, with names in 11 to 35,
// cities in 38 to 57 and states in 60 and 61, so the bar is 60 wide and ends at column 62 of 64.
const BrowseDecl& agentsBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWAGT", .layout = &data::AGTSLS,
        .numberKey = data::AGT_CODEKEY, .nameKey = data::AGT_NAMEKEY,
        .numberField = "AGTCODE", .nameField = "NAME", .cityField = "CITY", .stateField = "STATE",
        .height = 16, .width = 64, .row = 6, .col = 9,
        .title = "SALES AGENT UPDATE", .titleCol = 24,
        .locatorLabel = "] AGENCY NAME", .bracketCol = 3,
        .heading = AGT_HEADING, .headingCol = 5,
        .pageSize = 8, .nameCol = 11, .cityCol = 38, .stateCol = 60, .barWidth = 60,
        .titleBar = {.row = 2, .col = 4, .width = 59},
        .labelBar = {.row = 4, .col = 29, .width = 14},
        .headingBar = {.row = 6, .col = 4, .width = 60},
        .role = Role::Maintenance, .form = UPDAGT,
    });
    // clang-format on
    return d;
}

// The page, height and list columns equal those of agentsBrowse, but the window opens one row
// higher, covering screen rows 5 to 20 instead of 6 to 21. A change to the list columns has to be
// made in both declarations, since only the heading text is shared.
const BrowseDecl& agentLookupBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOAGT", .layout = &data::AGTSLS,
        .numberKey = data::AGT_CODEKEY, .nameKey = data::AGT_NAMEKEY,
        .numberField = "AGTCODE", .nameField = "NAME", .cityField = "CITY", .stateField = "STATE",
        .height = 16, .width = 64, .row = 5, .col = 9,
        .title = "SALES AGENT LOOKUP", .titleCol = 24,
        .locatorLabel = "] AGENCY NAME", .bracketCol = 3,
        .heading = AGT_HEADING, .headingCol = 5,
        .pageSize = 8, .nameCol = 11, .cityCol = 38, .stateCol = 60, .barWidth = 60,
        .titleBar = {.row = 2, .col = 3, .width = 59},
        .labelBar = {.row = 4, .col = 29, .width = 24},
        .headingBar = {.row = 6, .col = 4, .width = 59},
        .role = Role::Lookup,
    });
    // clang-format on
    return d;
}

// A page of 9 needs a height of 17, with the list in rows 8 to 16 and the frame closing in row 17.
// numberKey and numberField must both belong to the broker's number, because namedFileBrowse puts
// them together into the numbering rule.
const BrowseDecl& brokersBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWBRC", .layout = &data::BRKCAR,
        .numberKey = data::BRC_CODEKEY, .nameKey = data::BRC_NAMEKEY,
        .numberField = "BRKCODE", .nameField = "COMPANY", .cityField = "CITY", .stateField = "STATE",
        .height = 17, .width = 61, .row = 5, .col = 10,
        .title = "BROKERAGE CARRIERS UPDATE", .titleCol = 20,
        .locatorLabel = "] CARRIER NAME", .bracketCol = 3,
        .heading = "BRK CARRIER NAME CITY STATE", .headingCol = 5,
        .pageSize = 9, .nameCol = 10, .cityCol = 36, .stateCol = 57, .barWidth = 57,
        .titleBar = {.row = 2, .col = 7, .width = 53},
        .labelBar = {.row = 4, .col = 29, .width = 23},
        .headingBar = {.row = 6, .col = 4, .width = 57},
        .role = Role::Maintenance, .form = UPDBRC,
    });
    // clang-format on
    return d;
}

// At 64 columns from screen column 9 the window reaches column 72. nameKey sets the order of the
// list while nameField only fills a column, so the two have to speak of the same field for the
// rows to appear sorted.
const BrowseDecl& driversBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWDRV", .layout = &data::DRVRCONT,
        .numberKey = data::DRV_CODEKEY, .nameKey = data::DRV_NAMEKEY,
        .numberField = "DRVCODE", .nameField = "NAME", .cityField = "CITY", .stateField = "STATE",
        .height = 17, .width = 64, .row = 5, .col = 9,
        .title = "COMPANY DRIVER UPDATE", .titleCol = 23,
        .locatorLabel = "] DRIVER NAME", .bracketCol = 3,
        .heading = "DRV DRIVER NAME CITY STATE", .headingCol = 5,
        .pageSize = 9, .nameCol = 11, .cityCol = 38, .stateCol = 60, .barWidth = 60,
        .titleBar = {.row = 2, .col = 4, .width = 59},
        .labelBar = {.row = 4, .col = 29, .width = 24},
        .headingBar = {.row = 6, .col = 4, .width = 60},
        .role = Role::Maintenance, .form = UPDDRV,
    });
    // clang-format on
    return d;
}

// The label bar has to cover a longer label here: "] OWNER/CARRIER NAME" is 20 characters and
// fills columns 29 to 48, and the bar runs from 29 to 59, short of the frame in column 61.
const BrowseDecl& tlCarriersBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWTLC", .layout = &data::TLCAR,
        .numberKey = data::TLC_CODEKEY, .nameKey = data::TLC_NAMEKEY,
        .numberField = "TLCCODE", .nameField = "COMPANY", .cityField = "CITY", .stateField = "STATE",
        .height = 17, .width = 61, .row = 5, .col = 10,
        .title = "TRIPLEASE OWNERS/CARRIERS UPDATE", .titleCol = 16,
        .locatorLabel = "] OWNER/CARRIER NAME", .bracketCol = 3,
        .heading = TLC_HEADING, .headingCol = 5,
        .pageSize = 9, .nameCol = 10, .cityCol = 36, .stateCol = 57, .barWidth = 57,
        .titleBar = {.row = 2, .col = 3, .width = 57},
        .labelBar = {.row = 4, .col = 29, .width = 31},
        .headingBar = {.row = 6, .col = 5, .width = 55},
        .role = Role::Maintenance, .form = UPDTLC,
    });
    // clang-format on
    return d;
}

// One column wider than tlCarriersBrowse: from screen column 10, a width of 62 ends at 71 instead
// of 70. The title bar starts one column further right and so ends at column 60, still inside the
// frame. The list columns and the list bar are the same in both.
const BrowseDecl& tlCarrierLookupBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOTLC", .layout = &data::TLCAR,
        .numberKey = data::TLC_CODEKEY, .nameKey = data::TLC_NAMEKEY,
        .numberField = "TLCCODE", .nameField = "COMPANY", .cityField = "CITY", .stateField = "STATE",
        .height = 17, .width = 62, .row = 5, .col = 10,
        .title = "TRIPLEASE OWNERS/CARRIERS LOOKUP", .titleCol = 16,
        .locatorLabel = "] OWNER/CARRIER NAME", .bracketCol = 3,
        .heading = TLC_HEADING, .headingCol = 5,
        .pageSize = 9, .nameCol = 10, .cityCol = 36, .stateCol = 57, .barWidth = 57,
        .titleBar = {.row = 2, .col = 4, .width = 57},
        .labelBar = {.row = 4, .col = 29, .width = 23},
        .headingBar = {.row = 6, .col = 4, .width = 57},
        .role = Role::Lookup,
    });
    // clang-format on
    return d;
}

// The fields are looked up in the TLDRV layout, where the name field is NAME, while the carriers'
// layout calls it COMPANY. A row copied from another file therefore needs its field names changed
// along with its keys.
const BrowseDecl& tlDriversBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWTLD", .layout = &data::TLDRV,
        .numberKey = data::TLD_CODEKEY, .nameKey = data::TLD_NAMEKEY,
        .numberField = "TLDCODE", .nameField = "NAME", .cityField = "CITY", .stateField = "STATE",
        .height = 17, .width = 61, .row = 5, .col = 10,
        .title = "TRIPLEASE DRIVER UPDATE", .titleCol = 20,
        .locatorLabel = "] DRIVER NAME", .bracketCol = 3,
        .heading = "TLD DRIVER NAME CITY STATE", .headingCol = 6,
        .pageSize = 9, .nameCol = 10, .cityCol = 36, .stateCol = 57, .barWidth = 57,
        .titleBar = {.row = 2, .col = 3, .width = 57},
        .labelBar = {.row = 4, .col = 29, .width = 23},
        .headingBar = {.row = 6, .col = 3, .width = 57},
        .role = Role::Maintenance, .form = UPDTLD,
    });
    // clang-format on
    return d;
}

// The window, page and list columns match driversBrowse, so both show a driver in the same place.
// The heading is a text of its own: DRV and three blanks make 6 characters, which from column 5
// puts DRIVER NAME at column 11, the name column.
const BrowseDecl& driverLookupBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHODRV", .layout = &data::DRVRCONT,
        .numberKey = data::DRV_CODEKEY, .nameKey = data::DRV_NAMEKEY,
        .numberField = "DRVCODE", .nameField = "NAME", .cityField = "CITY", .stateField = "STATE",
        .height = 17, .width = 64, .row = 5, .col = 9,
        .title = "COMPANY DRIVER LOOKUP", .titleCol = 23,
        .locatorLabel = "] DRIVER NAME", .bracketCol = 3,
        .heading = "DRV   DRIVER NAME                CITY                STATE", .headingCol = 5,
        .pageSize = 9, .nameCol = 11, .cityCol = 38, .stateCol = 60, .barWidth = 60,
        .titleBar = {.row = 2, .col = 4, .width = 59},
        .labelBar = {.row = 4, .col = 29, .width = 24},
        .headingBar = {.row = 6, .col = 4, .width = 60},
        .role = Role::Lookup,
    });
    // clang-format on
    return d;
}

// BRK and two blanks make 5 characters, so from heading column 5 CARRIER NAME starts at column 10,
// above the names. The list has 9 rows, as in brokersBrowse.
const BrowseDecl& brokerLookupBrowse() {
    // clang-format off
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOBRC", .layout = &data::BRKCAR,
        .numberKey = data::BRC_CODEKEY, .nameKey = data::BRC_NAMEKEY,
        .numberField = "BRKCODE", .nameField = "COMPANY", .cityField = "CITY", .stateField = "STATE",
        .height = 17, .width = 61, .row = 5, .col = 10,
        .title = "BROKERAGE CARRIERS LOOKUP", .titleCol = 20,
        .locatorLabel = "] CARRIER NAME", .bracketCol = 3,
        .heading = "BRK  CARRIER NAME              CITY               STATE", .headingCol = 5,
        .pageSize = 9, .nameCol = 10, .cityCol = 36, .stateCol = 57, .barWidth = 57,
        .titleBar = {.row = 2, .col = 7, .width = 53},
        .labelBar = {.row = 4, .col = 29, .width = 23},
        .headingBar = {.row = 6, .col = 4, .width = 57},
        .role = Role::Lookup,
    });
    // clang-format on
    return d;
}

// Each of these procedures passes the station and one shared declaration to the engine. The
// declaration is constant and is built by whichever caller comes first, so anything that belongs
// to a single run has to live elsewhere.
void maintainAccounts(Station& st) { runBrowse(st, accountsBrowse()); }
void lookUpDriver(Station& st) { runBrowse(st, driverLookupBrowse()); }
void lookUpBroker(Station& st) { runBrowse(st, brokerLookupBrowse()); }
void maintainAgents(Station& st) { runBrowse(st, agentsBrowse()); }
void maintainBrokers(Station& st) { runBrowse(st, brokersBrowse()); }
void maintainDrivers(Station& st) { runBrowse(st, driversBrowse()); }
void maintainTlCarriers(Station& st) { runBrowse(st, tlCarriersBrowse()); }
void maintainTlDrivers(Station& st) { runBrowse(st, tlDriversBrowse()); }
void lookUpAccount(Station& st) { runBrowse(st, accountLookupBrowse()); }
// The accounts form hands this procedure over by name as the lookup of its Agent Code field. It
// takes the station alone and returns nothing, so a choice can reach the form only through state
// outside the call.
void lookUpAgent(Station& st) { runBrowse(st, agentLookupBrowse()); }
void lookUpTlCarrier(Station& st) { runBrowse(st, tlCarrierLookupBrowse()); }

}  // namespace zor::basefiles
