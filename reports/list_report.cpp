/*
 * Prints a list described by a ListMember, one line for a record, in the order of its name key.
 * Before a detail line the member's own function turns the current record into a ListedFields, and
 * the detail band reads that one object by address.
 */
#include "reports/list_report.hpp"

#include <string>

#include "services/values/masks.hpp"

namespace zor::reports {

namespace {

constexpr const char* PHONE_MASK = "(000) 000-0000";
constexpr const char* CODE_MASK = "####0";

// The date and settings are read when the header prints, so frame and g must outlive the band.
Band pageHeader(const ListMember& m, const ReportFrame& frame, const ReportSettings& g) {
    return {m.headerLines,
            {constant(m.titleLine, m.titleColumn, std::string(m.title)),
             date(m.titleLine, m.dateColumn, frame.headerDate), text(m.companyLine, m.companyColumns[0], g.company, 30),
             text(m.companyLine, m.companyColumns[1], g.city, 25), text(m.companyLine, m.companyColumns[2], g.state, 2),
             constant(m.headingLine, m.headingColumn, std::string(m.heading)),
             rule(m.ruleLine, m.ruleColumn, m.ruleLength)}};
}

Band detailLine(const ListMember& m, const ListedFields& line) {
    Band band{.lines = 1,
              .fields = {
                  text(1, m.detail.name, line.name, 25), text(1, m.detail.city, line.city, 20),
                  text(1, m.detail.state, line.state, 2),
                  number(
                      1, m.detail.phone, [&line] { return masks::phoneDigits(line.phone); }, PHONE_MASK, Zero::Blank)}};
    // Column 0 stands for a list without codes; a field placed there would make the band throw
    // when laid out.
    if (m.detail.code != 0) band.fields.push_back(number(1, m.detail.code, line.code, CODE_MASK, Zero::Blank));
    return band;
}

}  // namespace

void runList(const ListMember& m, station::Station& st, ReportEnv& env) {
    files::DataFile& file = st.fileOf(*m.layout);
    KeyOrder byName(file, m.nameKey);
    ReportFrame frame(env);
    // Declared outside the run and assigned over for each record, which keeps the addresses in the
    // detail band valid.
    ListedFields line;
    // The closing band has no lines and so renders as a single carriage return.
    frame.run({
        .title = std::string(m.title),
        .procedure = std::string(m.procedure),
        .source = &byName,
        .pageLength = m.pageLength,
        .pageHeader = pageHeader(m, frame, env.settings),
        .beforeDetail = [&] { line = m.fields(file); },
        .detail = detailLine(m, line),
        .closing = {Band{}},
    });
}

}  // namespace zor::reports
