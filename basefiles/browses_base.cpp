// The browse tables of the six name-ordered base files, as one table row each.
#include "basefiles/base_forms.hpp"
#include "basefiles/browse_engine.hpp"
#include "basefiles/browse_standard.hpp"
#include "basefiles/browses.hpp"

namespace zor::basefiles {
namespace {

using station::Station;
using Role = BrowseRole;

files::DataFile& accounts(Station& st) { return st.accounts; }
files::DataFile& agents(Station& st) { return st.agents; }
files::DataFile& brokers(Station& st) { return st.brokers; }
files::DataFile& drivers(Station& st) { return st.drivers; }
files::DataFile& tlcarriers(Station& st) { return st.tlcarriers; }
files::DataFile& tldrivers(Station& st) { return st.tldrivers; }

const char* const ACC_HEADING = "ACCT  COMPANY                   CITY               STATE";
const char* const AGT_HEADING = "AGT   AGENCY NAME                CITY                STATE";
const char* const TLC_HEADING = "TLC  CARRIER / OWNER NAME      CITY               STATE";

}  // namespace

const BrowseDecl& accountsBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWACCT", .layout = &data::ACCOUNTS, .file = accounts,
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
    return d;
}

const BrowseDecl& accountLookupBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOACCT", .layout = &data::ACCOUNTS, .file = accounts,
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
    return d;
}

const BrowseDecl& agentsBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWAGT", .layout = &data::AGTSLS, .file = agents,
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
    return d;
}

const BrowseDecl& agentLookupBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOAGT", .layout = &data::AGTSLS, .file = agents,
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
    return d;
}

const BrowseDecl& brokersBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWBRC", .layout = &data::BRKCAR, .file = brokers,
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
    return d;
}

const BrowseDecl& driversBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWDRV", .layout = &data::DRVRCONT, .file = drivers,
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
    return d;
}

const BrowseDecl& tlCarriersBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWTLC", .layout = &data::TLCAR, .file = tlcarriers,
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
    return d;
}

const BrowseDecl& tlCarrierLookupBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOTLC", .layout = &data::TLCAR, .file = tlcarriers,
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
    return d;
}

const BrowseDecl& tlDriversBrowse() {
    static const BrowseDecl d = namedFileBrowse({
        .name = "SHOWTLD", .layout = &data::TLDRV, .file = tldrivers,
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
    return d;
}

const BrowseDecl& driverLookupBrowse() {
    static const BrowseDecl d = namedFileBrowse({"SHODRV", &data::DRVRCONT, drivers, data::DRV_CODEKEY, data::DRV_NAMEKEY,
        "DRVCODE", "NAME", "CITY", "STATE", 17, 64, 5, 9, "COMPANY DRIVER LOOKUP", 23, "] DRIVER NAME", 3,
        "DRV   DRIVER NAME                CITY                STATE", 5, 9, 11, 38, 60, 60, {2, 4, 59}, {4, 29, 24},
        {6, 4, 60}, Role::Lookup, nullptr});
    return d;
}

const BrowseDecl& brokerLookupBrowse() {
    static const BrowseDecl d = namedFileBrowse({"SHOBRC", &data::BRKCAR, brokers, data::BRC_CODEKEY, data::BRC_NAMEKEY,
        "BRKCODE", "COMPANY", "CITY", "STATE", 17, 61, 5, 10, "BROKERAGE CARRIERS LOOKUP", 20, "] CARRIER NAME", 3,
        "BRK  CARRIER NAME              CITY               STATE", 5, 9, 10, 36, 57, 57, {2, 7, 53}, {4, 29, 23},
        {6, 4, 57}, Role::Lookup, nullptr});
    return d;
}

void maintainAccounts(Station& st) { runBrowse(st, accountsBrowse()); }
void lookUpDriver(Station& st) { runBrowse(st, driverLookupBrowse()); }
void lookUpBroker(Station& st) { runBrowse(st, brokerLookupBrowse()); }
void maintainAgents(Station& st) { runBrowse(st, agentsBrowse()); }
void maintainBrokers(Station& st) { runBrowse(st, brokersBrowse()); }
void maintainDrivers(Station& st) { runBrowse(st, driversBrowse()); }
void maintainTlCarriers(Station& st) { runBrowse(st, tlCarriersBrowse()); }
void maintainTlDrivers(Station& st) { runBrowse(st, tlDriversBrowse()); }
void lookUpAccount(Station& st) { runBrowse(st, accountLookupBrowse()); }
void lookUpAgent(Station& st) { runBrowse(st, agentLookupBrowse()); }
void lookUpTlCarrier(Station& st) { runBrowse(st, tlCarrierLookupBrowse()); }

}  // namespace zor::basefiles
