/*
 * Turns one rate sheet description into bands and lets ReportFrame print them over the rates, read
 * by the shipper key. That order matters: a group closes as soon as the shipper account changes,
 * so unsorted rates would repeat headings. The bands are built once, before the first record is
 * read, and work from the station's rate record and from one Shipper object that is refilled
 * before each heading.
 */
#include "reports/rate_report.hpp"

#include <array>
#include <span>
#include <stdexcept>
#include <string>

namespace zor::reports {

namespace {

constexpr const char* ACCOUNT_MASK = "####0";
constexpr const char* RATE_CODE_MASK = "#####0";

// The shipper a group prints under, as the heading shows it.
struct Shipper {
    std::string name, city, state;
};

// A shipper that is not on file prints with its number and a blank name and place. The rates
// come in shipper order: the shippers of the rates read ahead are read in one go.
Shipper lookUpShipper(station::Station& st) {
    // A miss gathers up to 64 account numbers from the rates ahead and looks them up together, to
    // spare single reads for the groups that follow.
    if (!st.accounts.lookUpCached(data::ACC_CODEKEY, st.RAT.SHIPACCT)) {
        std::array<std::int64_t, 64> ahead;
        st.accounts.lookUpAll(data::ACC_CODEKEY, std::span(ahead).first(st.rates.valuesAhead(ahead)));
    }
    st.ACC.ACCTCODE = st.RAT.SHIPACCT;
    st.accounts.get(data::ACC_CODEKEY);
    // The account number still prints for a missing shipper, because the heading takes it from the
    // rate. An error other than a missing record ends the report.
    if (st.accounts.error() == files::RECORD_NOT_FOUND) st.accounts.clear(files::Clear::Blank);
    else if (st.accounts.error() != files::OK)
        throw std::runtime_error(std::string(st.accounts.layout().fileName) + ": " + st.accounts.errorText());
    return {st.ACC.COMPANY.str(), st.ACC.CITY.str(), st.ACC.STATE.str()};
}

Band pageHeader(const RateMember& m, const ReportFrame& frame, const ReportSettings& g) {
    return {6,
            {constant(3, m.titleColumn, std::string(m.title)), date(3, m.dateColumn, frame.headerDate),
             text(4, 5, g.company, 30), text(4, 37, g.city, 25), text(4, 64, g.state, 2)}};
}

Band shipperHeading(const RateMember& m, const data::RatesRecord& rate, const Shipper& shipper) {
    return {4,
            {rule(1, m.headingRuleColumn, m.headingRuleLength), number(2, 6, rate.SHIPACCT, ACCOUNT_MASK, Zero::Blank),
             constant(2, 13, "(SHIPACCT)"), text(2, 25, shipper.name, 25), text(2, 52, shipper.city, 20),
             text(2, 74, shipper.state, 2), constant(3, m.columnHeadingColumn, std::string(m.columnHeading)),
             rule(4, m.headingRuleColumn, m.headingRuleLength)}};
}

Band rateLines(const RateMember& m, const data::RatesRecord& rate) {
    Band band{.lines = 2, .fields = {constant(1, m.kindColumn, std::string(m.kind))}};
    for (const RateCharge& charge : m.charges)
        band.fields.push_back(number(
            1, charge.column, [&rate, value = charge.value] { return value(rate); }, std::string(charge.mask),
            Zero::Blank));
    band.fields.push_back(constant(2, m.codeLine.label, "***RCODE**"));
    band.fields.push_back(number(2, m.codeLine.code, rate.RCODE, RATE_CODE_MASK, Zero::Blank));
    band.fields.push_back(constant(2, m.codeLine.destin, "(DESTIN)"));
    band.fields.push_back(text(2, m.codeLine.city, rate.DESTCITY, 20));
    band.fields.push_back(text(2, m.codeLine.state, rate.DESTST, 2));
    return band;
}

}  // namespace

void runRates(const RateMember& m, station::Station& st, ReportEnv& env) {
    KeyOrder byShipper(st.rates, data::RAT_SHIPKEY);
    ReportFrame frame(env);
    const data::RatesRecord& rate = st.RAT;
    // Has to outlive the run: the heading band is built while it is still blank, and beforeHeading
    // assigns into this same object.
    Shipper shipper;
    frame.run({
        .title = std::string(m.title),
        .procedure = std::string(m.procedure),
        .source = &byShipper,
        .pageLength = 60,
        .pageHeader = pageHeader(m, frame, env.settings),
        .detail = rateLines(m, rate),
        .group = GroupBands{.value = [&rate] { return std::int64_t{rate.SHIPACCT}; },
                            .heading = shipperHeading(m, rate, shipper),
                            .footer = Band{.lines = 4, .fields = {}},
                            .beforeHeading = [&] { shipper = lookUpShipper(st); },
                            .keyboardAfterBands = true},
        .closing = {Band{}},
    });
}

}  // namespace zor::reports
