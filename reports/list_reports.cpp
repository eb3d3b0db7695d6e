/*
 * Describes six lists as constant data and gives each a public function that hands its own
 * description to runList. A description joins a file layout and its name key to a listedFields
 * instance, which pulls name, place, phone and code out of the record buffer. The layout and the
 * record type given to listedFields must belong together, since it throws when their record
 * lengths differ. Columns and line numbers are set by hand, so a longer title or a moved column
 * needs its neighbours changed too.
 */
#include "reports/list_reports.hpp"

namespace zor::reports {

namespace {

using station::Station;
using namespace data;

// clang-format off
constexpr ListMember DRIVERS_LIST{
    .title = "COMPANY DRIVER AND OWNER OPERATOR LIST",
    .procedure = "DRVLIST",
    .pageLength = 56, .headerLines = 10,
    .titleColumn = 18, .dateColumn = 57,
    .titleLine = 4, .companyLine = 5, .headingLine = 9, .ruleLine = 10,
    .companyColumns = {5, 37, 64},
    .heading = "NAME                       CITY              STATE    PHONE         DRVCODE",
    .headingColumn = 3,
    .ruleLength = 75, .ruleColumn = 3,
    .detail = {.name = 3, .city = 30, .state = 51, .phone = 56, .code = 72},
    .layout = &DRVRCONT,
    .nameKey = DRV_NAMEKEY,
    .fields = listedFields<&DriversRecord::NAME, &DriversRecord::DRVCODE>,
};
// clang-format on

// clang-format off
constexpr ListMember TRIP_LEASE_CARRIERS_LIST{
    .title = "TRIP LEASE CARRIER LIST",
    .procedure = "TLCLIST",
    .pageLength = 56, .headerLines = 10,
    .titleColumn = 25, .dateColumn = 49,
    .titleLine = 4, .companyLine = 5, .headingLine = 9, .ruleLine = 10,
    .companyColumns = {5, 37, 64},
    .heading = "NAME                       CITY              STATE    PHONE         TLCCODE",
    .headingColumn = 3,
    .ruleLength = 75, .ruleColumn = 3,
    .detail = {.name = 3, .city = 30, .state = 51, .phone = 56, .code = 72},
    .layout = &TLCAR,
    .nameKey = TLC_NAMEKEY,
    .fields = listedFields<&TlCarriersRecord::COMPANY, &TlCarriersRecord::TLCCODE>,
};
// clang-format on

// clang-format off
constexpr ListMember TRIP_LEASE_DRIVERS_LIST{
    .title = "TRIP LEASE DRIVER LIST",
    .procedure = "TLDLIST",
    .pageLength = 55, .headerLines = 11,
    .titleColumn = 26, .dateColumn = 49,
    .titleLine = 4, .companyLine = 5, .headingLine = 10, .ruleLine = 11,
    .companyColumns = {3, 35, 62},
    .heading = "NAME                        CITY              STATE     PHONE",
    .headingColumn = 6,
    .ruleLength = 70, .ruleColumn = 6,
    .detail = {.name = 6, .city = 34, .state = 55, .phone = 62, .code = 0},
    .layout = &TLDRV,
    .nameKey = TLD_NAMEKEY,
    .fields = listedFields<&TlDriversRecord::NAME>,
};
// clang-format on

// clang-format off
constexpr ListMember ACCOUNTS_LIST{
    .title = "CUSTOMERS AND ACCOUNTS LIST",
    .procedure = "ALLACCTLIST",
    .pageLength = 56, .headerLines = 10,
    .titleColumn = 23, .dateColumn = 51,
    .titleLine = 3, .companyLine = 4, .headingLine = 9, .ruleLine = 10,
    .companyColumns = {5, 37, 64},
    .heading = "COMPANY                    CITY              STATE  PHONE           ACCTCODE",
    .headingColumn = 4,
    .ruleLength = 76, .ruleColumn = 4,
    .detail = {.name = 4, .city = 31, .state = 52, .phone = 56, .code = 73},
    .layout = &ACCOUNTS,
    .nameKey = ACC_NAMEKEY,
    .fields = listedFields<&AccountsRecord::COMPANY, &AccountsRecord::ACCTCODE>,
};
// clang-format on

// clang-format off
constexpr ListMember BROKERS_LIST{
    .title = "BROKERAGE CARRIER LIST",
    .procedure = "BRKLIST",
    .pageLength = 55, .headerLines = 11,
    .titleColumn = 26, .dateColumn = 49,
    .titleLine = 4, .companyLine = 5, .headingLine = 10, .ruleLine = 11,
    .companyColumns = {5, 37, 64},
    .heading = "COMPANY                    CITY              STATE      PHONE       BRKCODE",
    .headingColumn = 3,
    .ruleLength = 75, .ruleColumn = 3,
    .detail = {.name = 3, .city = 30, .state = 51, .phone = 56, .code = 72},
    .layout = &BRKCAR,
    .nameKey = BRC_NAMEKEY,
    .fields = listedFields<&BrokersRecord::COMPANY, &BrokersRecord::BRKCODE>,
};
// clang-format on

// clang-format off
constexpr ListMember AGENTS_LIST{
    .title = "SALES AGENT LIST",
    .procedure = "AGTLIST",
    .pageLength = 55, .headerLines = 11,
    .titleColumn = 29, .dateColumn = 46,
    .titleLine = 4, .companyLine = 5, .headingLine = 10, .ruleLine = 11,
    .companyColumns = {5, 37, 64},
    .heading = "COMPANY                    CITY              STATE      PHONE       AGTCODE",
    .headingColumn = 3,
    .ruleLength = 75, .ruleColumn = 3,
    .detail = {.name = 3, .city = 30, .state = 51, .phone = 56, .code = 72},
    .layout = &AGTSLS,
    .nameKey = AGT_NAMEKEY,
    .fields = listedFields<&AgentsRecord::NAME, &AgentsRecord::AGTCODE>,
};
// clang-format on

constexpr ListMember MEMBERS[] = {
    DRIVERS_LIST, TRIP_LEASE_CARRIERS_LIST, TRIP_LEASE_DRIVERS_LIST, ACCOUNTS_LIST, BROKERS_LIST, AGENTS_LIST};

}  // namespace

// The span looks at a constant array, so it stays valid for the whole program. MEMBERS holds
// copies of the constants that the functions below pass on; a new list needs its constant, its row
// there and its own function.
std::span<const ListMember> listMembers() { return MEMBERS; }

// The date starts one blank after the title: 18 + 38 characters + 1 = 57. A changed title
// therefore moves dateColumn as well.
void DRVLIST(Station& st, ReportEnv& env) { runList(DRIVERS_LIST, st, env); }
// Shares its detail columns and page split with DRVLIST, but the name printed under NAME is the
// record's COMPANY field.
void TLCLIST(Station& st, ReportEnv& env) { runList(TRIP_LEASE_CARRIERS_LIST, st, env); }
// listedFields gets no code field here, so code stays 0; the heading has no code column to match.
void TLDLIST(Station& st, ReportEnv& env) { runList(TRIP_LEASE_DRIVERS_LIST, st, env); }
// Title and company stand one line higher than in the other lists, and the rule covers columns 4
// to 79 (4 + 76 - 1).
void ALLACCTLIST(Station& st, ReportEnv& env) { runList(ACCOUNTS_LIST, st, env); }
// Heading and rule stand one line lower than in DRVLIST, at 10 and 11, so the body gives up a
// line: 55 + 11 = 66.
void BRKLIST(Station& st, ReportEnv& env) { runList(BROKERS_LIST, st, env); }
// Uses the page split of BRKLIST. The column headed COMPANY is filled from the record's NAME
// field.
void AGTLIST(Station& st, ReportEnv& env) { runList(AGENTS_LIST, st, env); }

}  // namespace zor::reports
