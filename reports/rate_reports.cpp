/*
 * Holds two rate sheets as constant tables and passes each to runRates. A charge pairs a column
 * and a mask with a function that reads one field of the rate, and the charges must stay in step
 * with the hand-spaced column heading.
 */
#include "reports/rate_reports.hpp"

namespace zor::reports {

namespace {

using data::RatesRecord;

// FLAT prints without decimals, as its mask has none; the others show two.
constexpr RateCharge TRUCKLOAD_CHARGES[] = {
    {13, rateCharge<&RatesRecord::R24M>, "$##0.00"}, {22, rateCharge<&RatesRecord::R30M>, "$##0.00"},
    {32, rateCharge<&RatesRecord::R36M>, "$##0.00"}, {42, rateCharge<&RatesRecord::R40M>, "$##0.00"},
    {53, rateCharge<&RatesRecord::FLAT>, "$#,##0"},  {62, rateCharge<&RatesRecord::RPM>, "$#0.00"},
};

// Each mask is 7 wide, so the last charge fills columns 73 to 79, inside the 80-column rule.
constexpr RateCharge LESS_THAN_TRUCKLOAD_CHARGES[] = {
    {8, rateCharge<&RatesRecord::MIN>, "$##0.00"},   {17, rateCharge<&RatesRecord::L500>, "$##0.00"},
    {27, rateCharge<&RatesRecord::R500>, "$##0.00"}, {37, rateCharge<&RatesRecord::R1M>, "$##0.00"},
    {46, rateCharge<&RatesRecord::R2M>, "$##0.00"},  {55, rateCharge<&RatesRecord::R3M>, "$##0.00"},
    {64, rateCharge<&RatesRecord::R5M>, "$##0.00"},  {73, rateCharge<&RatesRecord::R10M>, "$##0.00"},
};

// The date follows the title after one blank: 24 + 25 characters + 1 = 50. The other sheet's title
// is one longer, hence 51.
constexpr RateMember TRUCKLOAD{
    .title = "TL RATE REPORT BY SHIPPER",
    .procedure = "RATELIST",
    .titleColumn = 24,
    .dateColumn = 50,
    .headingRuleColumn = 6,
    .headingRuleLength = 70,
    .columnHeading = "24M      30M       36M       40M      FLAT     RPM",
    .columnHeadingColumn = 17,
    .kind = "TL",
    .kindColumn = 8,
    .charges = TRUCKLOAD_CHARGES,
    .codeLine = {8, 19, 28, 38, 59},
};

constexpr RateMember LESS_THAN_TRUCKLOAD{
    .title = "LTL RATE REPORT BY SHIPPER",
    .procedure = "LTL_RATES",
    .titleColumn = 24,
    .dateColumn = 51,
    .headingRuleColumn = 1,
    .headingRuleLength = 80,
    .columnHeading = "MIN     L500C      500C      1M       2M      3M       5M       10M",
    .columnHeadingColumn = 9,
    .kind = "LTL",
    .kindColumn = 2,
    .charges = LESS_THAN_TRUCKLOAD_CHARGES,
    .codeLine = {2, 13, 21, 30, 52},
};

}  // namespace

void RATELIST(station::Station& st, ReportEnv& env) { runRates(TRUCKLOAD, st, env); }
void LTL_RATES(station::Station& st, ReportEnv& env) { runRates(LESS_THAN_TRUCKLOAD, st, env); }

}  // namespace zor::reports
