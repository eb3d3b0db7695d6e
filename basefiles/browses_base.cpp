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

const BrowseDecl& SHOWACCT_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOWACCT", &data::ACCOUNTS, accounts, data::ACC_CODEKEY, data::ACC_NAMEKEY,
        "ACCTCODE", "COMPANY", "CITY", "STATE", 18, 61, 5, 11, "ACCOUNTS UPDATE", 24, "] COMPANY NAME", 3,
        ACC_HEADING, 4, 10, 10, 36, 57, 57, {2, 3, 57}, {4, 29, 22}, {6, 3, 58}, Role::Maintenance, UPDACCT});
    return d;
}

const BrowseDecl& SHOACCT_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOACCT", &data::ACCOUNTS, accounts, data::ACC_CODEKEY, data::ACC_NAMEKEY,
        "ACCTCODE", "COMPANY", "CITY", "STATE", 18, 61, 5, 11, "ACCOUNTS LOOKUP", 24, "] COMPANY NAME", 4,
        ACC_HEADING, 4, 10, 10, 36, 57, 57, {2, 3, 58}, {4, 30, 21}, {6, 4, 56}, Role::Lookup, nullptr});
    return d;
}

const BrowseDecl& SHOWAGT_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOWAGT", &data::AGTSLS, agents, data::AGT_CODEKEY, data::AGT_NAMEKEY,
        "AGTCODE", "NAME", "CITY", "STATE", 16, 64, 6, 9, "SALES AGENT UPDATE", 24, "] AGENCY NAME", 3,
        AGT_HEADING, 5, 8, 11, 38, 60, 60, {2, 4, 59}, {4, 29, 14}, {6, 4, 60}, Role::Maintenance, UPDAGT});
    return d;
}

const BrowseDecl& SHOAGT_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOAGT", &data::AGTSLS, agents, data::AGT_CODEKEY, data::AGT_NAMEKEY,
        "AGTCODE", "NAME", "CITY", "STATE", 16, 64, 5, 9, "SALES AGENT LOOKUP", 24, "] AGENCY NAME", 3,
        AGT_HEADING, 5, 8, 11, 38, 60, 60, {2, 3, 59}, {4, 29, 24}, {6, 4, 59}, Role::Lookup, nullptr});
    return d;
}

const BrowseDecl& SHOWBRC_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOWBRC", &data::BRKCAR, brokers, data::BRC_CODEKEY, data::BRC_NAMEKEY,
        "BRKCODE", "COMPANY", "CITY", "STATE", 17, 61, 5, 10, "BROKERAGE CARRIERS UPDATE", 20, "] CARRIER NAME", 3,
        "BRK  CARRIER NAME              CITY               STATE", 5, 9, 10, 36, 57, 57, {2, 7, 53}, {4, 29, 23},
        {6, 4, 57}, Role::Maintenance, UPDBRC});
    return d;
}

const BrowseDecl& SHOWDRV_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOWDRV", &data::DRVRCONT, drivers, data::DRV_CODEKEY, data::DRV_NAMEKEY,
        "DRVCODE", "NAME", "CITY", "STATE", 17, 64, 5, 9, "COMPANY DRIVER UPDATE", 23, "] DRIVER NAME", 3,
        "DRV   DRIVER NAME                CITY                STATE", 5, 9, 11, 38, 60, 60, {2, 4, 59}, {4, 29, 24},
        {6, 4, 60}, Role::Maintenance, UPDDRV});
    return d;
}

const BrowseDecl& SHOWTLC_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOWTLC", &data::TLCAR, tlcarriers, data::TLC_CODEKEY, data::TLC_NAMEKEY,
        "TLCCODE", "COMPANY", "CITY", "STATE", 17, 61, 5, 10, "TRIPLEASE OWNERS/CARRIERS UPDATE", 16,
        "] OWNER/CARRIER NAME", 3, TLC_HEADING, 5, 9, 10, 36, 57, 57, {2, 3, 57}, {4, 29, 31}, {6, 5, 55},
        Role::Maintenance, UPDTLC});
    return d;
}

const BrowseDecl& SHOTLC_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOTLC", &data::TLCAR, tlcarriers, data::TLC_CODEKEY, data::TLC_NAMEKEY,
        "TLCCODE", "COMPANY", "CITY", "STATE", 17, 62, 5, 10, "TRIPLEASE OWNERS/CARRIERS LOOKUP", 16,
        "] OWNER/CARRIER NAME", 3, TLC_HEADING, 5, 9, 10, 36, 57, 57, {2, 4, 57}, {4, 29, 23}, {6, 4, 57},
        Role::Lookup, nullptr});
    return d;
}

const BrowseDecl& SHOWTLD_BROWSE() {
    static const BrowseDecl d = namedFileBrowse({"SHOWTLD", &data::TLDRV, tldrivers, data::TLD_CODEKEY, data::TLD_NAMEKEY,
        "TLDCODE", "NAME", "CITY", "STATE", 17, 61, 5, 10, "TRIPLEASE DRIVER UPDATE", 20, "] DRIVER NAME", 3,
        "TLD DRIVER NAME               CITY               STATE", 6, 9, 10, 36, 57, 57, {2, 3, 57}, {4, 29, 23},
        {6, 3, 57}, Role::Maintenance, UPDTLD});
    return d;
}

void SHOWACCT(Station& st) { runBrowse(st, SHOWACCT_BROWSE()); }
void SHOWAGT(Station& st) { runBrowse(st, SHOWAGT_BROWSE()); }
void SHOWBRC(Station& st) { runBrowse(st, SHOWBRC_BROWSE()); }
void SHOWDRV(Station& st) { runBrowse(st, SHOWDRV_BROWSE()); }
void SHOWTLC(Station& st) { runBrowse(st, SHOWTLC_BROWSE()); }
void SHOWTLD(Station& st) { runBrowse(st, SHOWTLD_BROWSE()); }
void SHOACCT(Station& st) { runBrowse(st, SHOACCT_BROWSE()); }
void SHOAGT(Station& st) { runBrowse(st, SHOAGT_BROWSE()); }
void SHOTLC(Station& st) { runBrowse(st, SHOTLC_BROWSE()); }

}  // namespace zor::basefiles
