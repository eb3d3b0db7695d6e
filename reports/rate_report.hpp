#pragma once
// The rate sheets: every rate of RATES.DAT shipper by shipper, in the order of the shipper
// account. Each shipper's group is its heading (rule, account line, column heading, rule),
// two lines per rate (the charges, then the rate code and destination) and four empty lines.
// The sheets are one design; a member gives the title, the column heading and the charges it
// prints (reports/rate_reports.cpp) and every member prints through runRates.
#include <span>
#include <string_view>

#include "reports/report_frame.hpp"
#include "station/station.hpp"

namespace zor::reports {

struct RateCharge {
    int column;
    Decimal (*value)(const data::RatesRecord&);
    std::string_view mask;
};

template <auto Field>
Decimal rateCharge(const data::RatesRecord& rate) {
    return rate.*Field;
}

struct RateMember {
    std::string_view title;
    std::string_view procedure;           // the name the menu calls it by
    int titleColumn = 0, dateColumn = 0;  // on line 3 of the page header
    int headingRuleColumn = 0, headingRuleLength = 0;
    std::string_view columnHeading;
    int columnHeadingColumn = 0;
    std::string_view kind;  // "TL", "LTL": first on the charges line
    int kindColumn = 0;
    std::span<const RateCharge> charges;
    struct {
        int label, code, destin, city, state;
    } codeLine{};
};

void runRates(const RateMember& member, station::Station& st, ReportEnv& env);

}  // namespace zor::reports
