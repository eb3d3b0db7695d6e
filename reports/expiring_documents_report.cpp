/*
 * Prints the documents due within a number of days, with totals of those expired and those still
 * due. The list is gathered and sorted in full before printing, then DueList hands it to the frame
 * one document at a time. The bands hold the addresses of the locals in EXPDOCRPT, so the hooks
 * change those variables to change what prints, and the locals must last until frame.run returns.
 */
#include "reports/expiring_documents_report.hpp"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "reports/company_heading.hpp"
#include "services/screen/cp437.hpp"
#include "services/values/dates.hpp"
#include "station/expiring_documents.hpp"

namespace zor::reports {
namespace {

using station::DueDocument;

constexpr int HEADER_LINES = 9;
// Nine header lines leave 57, and a change to HEADER_LINES carries through.
constexpr int PAGE_LENGTH = 66 - HEADER_LINES;

// Columns of a detail line and of the heading over it.
struct {
    int days = 1, date = 7, what = 16, holder = 26, code = 34, name = 40, phone = 66;
} constexpr COL;
// Spaced by hand to match COL: EXPIRES starts at column 7 and NAME at 40, while DAYS ends at 5,
// the last column of its right-aligned values. Moving a column in COL means moving its heading
// here.
constexpr const char* HEADING = " DAYS EXPIRES  DOCUMENT  HOLDER   CODE NAME                      PHONE";

// The documents found, in the order printed; the detail band shows `current`.
class DueList : public RecordSource {
public:
    // Holds references only, so both the vector and the record must outlive it.
    DueList(const std::vector<DueDocument>& documents, DueDocument& current) : docs_(documents), current_(current) {}
    void clearToLowest() override { current_ = {}; }
    void start() override { next_ = 0; }
    bool atEnd() override { return next_ >= docs_.size(); }
    bool readNext() override {
        if (atEnd()) return false;
        // Copied into the same object each time, because the detail fields keep the addresses of
        // its members.
        current_ = docs_[next_++];
        return true;
    }

private:
    const std::vector<DueDocument>& docs_;
    DueDocument& current_;
    std::size_t next_ = 0;
};

std::string daysLeftText(int daysLeft) {
    std::string text = daysLeft == 0 ? "TODAY" : std::to_string(daysLeft);
    // Right-aligns in five characters: 7 gets four blanks before it and -12 gets two, while TODAY
    // already fills the width.
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    return text;
}

std::vector<DueDocument> dueDocuments(station::Station& st, std::int32_t today, int daysAhead) {
    std::vector<DueDocument> docs;
    station::forEachDueDocument(st, today, daysAhead, [&docs](const DueDocument& d) { docs.push_back(d); });
    // Soonest date first, then by name; documents equal in both keep the order in which they were
    // found.
    std::stable_sort(docs.begin(), docs.end(), [](const DueDocument& a, const DueDocument& b) {
        return std::tie(a.date, a.name) < std::tie(b.date, b.name);
    });
    return docs;
}

}  // namespace

void EXPDOCRPT(station::Station& st, ReportEnv& env, int daysAhead) {
    const std::int32_t today = dates::today();
    const std::vector<DueDocument> docs = dueDocuments(st, today, daysAhead);
    DueDocument line;
    DueList source(docs, line);
    long expired = 0, due = 0;
    std::string daysText, holderText;
    const std::string within = "EXPIRED OR DUE WITHIN " + std::to_string(daysAhead) + " DAYS";

    ReportFrame frame(env);
    std::vector<Field> header =
        companyHeading({.title = "EXPIRING DOCUMENTS", .line = 3, .titleColumn = 26, .dateColumn = 51},
                       frame.headerDate, env.settings);
    // Centred on column 40: for 30 days the text has 29 characters, half of that is 14, and it
    // starts at column 26.
    header.push_back(constant(6, 40 - static_cast<int>(within.size()) / 2, within));
    header.push_back(constant(8, 1, HEADING));
    header.push_back(rule(9, 1, 79));

    // The counters are zeroed before the run, so nothing counted earlier is added. A document with
    // 0 days left counts as due, since only a negative number counts as expired.
    frame.run({
        .title = "EXPIRING DOCUMENTS",
        .source = &source,
        .pageLength = PAGE_LENGTH,
        .pageHeader = {.lines = HEADER_LINES, .fields = std::move(header)},
        .beforeRun = [&] { expired = due = 0; },
        .beforeDetail =
            [&] {
                // Both strings must be filled before the detail band prints, as it reads them by
                // address. A holder other than Driver prints as CARRIER.
                daysText = daysLeftText(line.daysLeft);
                holderText = line.holder == station::Holder::Driver ? "DRIVER" : "CARRIER";
            },
        .detail = {.lines = 1,
                   .fields = {text(1, COL.days, daysText, 5), date(1, COL.date, line.date),
                              text(
                                  1, COL.what, [&line] { return line.what; }, 9),
                              text(1, COL.holder, holderText, 7),
                              number(
                                  1, COL.code, [&line] { return line.code; }, "####0"),
                              text(1, COL.name, line.name, 25),
                              number(
                                  1, COL.phone, [&line] { return masks::phoneDigits(line.phone); }, "(000) 000-0000",
                                  Zero::Blank)}},
        .afterDetail = [&] { ++(line.daysLeft < 0 ? expired : due); },
        .closing = {Band{.lines = 2,
                         .fields = {constant(2, 2, "DOCUMENTS EXPIRED:"), number(2, 21, expired, "##,##0"),
                                    constant(2, 31, "DOCUMENTS DUE:"), number(2, 46, due, "##,##0")}}},
    });
}

}  // namespace zor::reports
