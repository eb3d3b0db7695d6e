// A report sent to a PDF destination, read back with poppler-utils: the text of every page is
// the text the same report writes to a file port, one 66-line report page to a PDF page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "list_reports/report_bench.hpp"
#include "reports/list_reports.hpp"
#include "reports/rate_reports.hpp"
#include "services/screen/keys.hpp"
#include "support/pdf_reader.hpp"

namespace zor::reports {
namespace {

using station::Station;
using testing::infoField;
using testing::outputOf;
using testing::pdfText;
using testing::quoted;
using testing::ReportBench;
namespace fs = std::filesystem;

// The pages of a report's text, each line without carriage returns or trailing blanks.
using Pages = std::vector<std::vector<std::string>>;

std::string trimmedLine(std::string line) {
    std::erase(line, '\r');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

Pages pagesOfFileText(const std::string& text, int linesPerPage) {
    Pages pages;
    std::string line;
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (pages.empty() || static_cast<int>(pages.back().size()) == linesPerPage) pages.emplace_back();
        pages.back().push_back(trimmedLine(line));
        line.clear();
    }
    if (!trimmedLine(line).empty()) ADD_FAILURE() << "text after the last line feed: " << line;
    return pages;
}

// pdftotext ends every page with a form feed; its lines are cut to the 66 of the page.
Pages pagesOfPdfText(const std::string& text, int linesPerPage) {
    Pages pages;
    std::size_t start = 0;
    for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
        Pages one = pagesOfFileText(text.substr(start, ff - start) + "\n", 100000);
        std::vector<std::string> lines = one.empty() ? std::vector<std::string>{} : one.front();
        if (lines.size() > static_cast<std::size_t>(linesPerPage)) lines.resize(static_cast<std::size_t>(linesPerPage));
        pages.push_back(lines);
        start = ff + 1;
    }
    return pages;
}

// The same pages as a reader of the PDF sees them: it knows no margins, so the blank lines
// around a page's text and the indent that all its lines share are not told.
Pages asReadBack(Pages pages) {
    for (auto& page : pages) {
        while (!page.empty() && page.back().empty()) page.pop_back();
        while (!page.empty() && page.front().empty()) page.erase(page.begin());
        std::size_t indent = std::string::npos;
        for (const auto& line : page)
            if (!line.empty()) indent = std::min(indent, line.find_first_not_of(' '));
        for (auto& line : page) line.erase(0, std::min(indent, line.size()));
    }
    return pages;
}

class PdfDestinationTest : public ::testing::Test {
protected:
    ReportBench bench;
    print::Printer pdfPrinter{{{"LPT1", print::Destination::pdf("reports/{report}-{date}.pdf")}}, bench.dir.path()};
    ReportEnv pdfEnv{bench.settings, pdfPrinter, bench.console, ReportPace::everyBand()};

    // The PDFs made under reports/, by name.
    std::vector<fs::path> pdfs() const {
        std::vector<fs::path> found;
        const fs::path folder = bench.dir / "reports";
        if (!fs::exists(folder)) return found;
        for (const auto& f : fs::directory_iterator(folder)) found.push_back(f.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // Runs the report to the file port and to the PDF port; checks the PDF's text page by page.
    fs::path expectPdfEqualsFile(void (*report)(Station&, ReportEnv&)) {
        report(*bench.st, bench.env);
        const std::string text = bench.output();
        const auto before = pdfs();
        report(*bench.st, pdfEnv);
        std::vector<fs::path> made;
        for (const auto& p : pdfs())
            if (std::find(before.begin(), before.end(), p) == before.end()) made.push_back(p);
        EXPECT_EQ(made.size(), 1u);
        if (made.empty()) return {};
        const fs::path pdf = made.front();

        const auto lineFeeds = std::count(text.begin(), text.end(), '\n');
        EXPECT_EQ(lineFeeds % 66, 0);
        EXPECT_EQ(infoField(pdf, "Pages"), std::to_string(lineFeeds / 66));

        const Pages fromFile = pagesOfFileText(text, 66);
        const Pages fromPdf = pagesOfPdfText(pdfText(pdf), 66);
        EXPECT_EQ(asReadBack(fromPdf), asReadBack(fromFile));
        return pdf;
    }
};

TEST_F(PdfDestinationTest, EveryPageOfAReportIsAPdfPageWithTheFilePortsText) {
    bench.addDrivers(60);
    const fs::path twoPages = expectPdfEqualsFile(DRVLIST);
    EXPECT_EQ(twoPages.filename(), "DRVLIST-" + std::string("2026-03-05") + ".pdf");
    EXPECT_EQ(fs::status(twoPages).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    EXPECT_EQ(infoField(twoPages, "Title"), "COMPANY DRIVER AND OWNER OPERATOR LIST");
    EXPECT_EQ(infoField(twoPages, "Author"), "MIDWEST FREIGHT LINES");
    EXPECT_NE(infoField(twoPages, "CreationDate"), "");
    EXPECT_EQ(infoField(twoPages, "Page size"), "612 x 792 pts (letter)");

    // A render of the first page has ink on it.
    const std::string image = outputOf("pdftoppm -f 1 -l 1 -r 30 -gray " + quoted(twoPages));
    const std::size_t header = image.find("255\n");
    ASSERT_NE(header, std::string::npos);
    const auto dark = std::count_if(image.begin() + static_cast<long>(header + 4), image.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 128; });
    EXPECT_GT(dark, 100);
}

TEST_F(PdfDestinationTest, AnEmptyReportAndASecondRunOnTheSameDayMakeAnotherPdf) {
    expectPdfEqualsFile(RATELIST);  // no rates: the page header and the closing band
    expectPdfEqualsFile(RATELIST);
    std::vector<std::string> names;
    for (const auto& p : pdfs()) names.push_back(p.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"RATELIST-2026-03-05-2.pdf", "RATELIST-2026-03-05.pdf"}));
}

TEST_F(PdfDestinationTest, AllAccountsListInPdf) {
    bench.add(bench.st->accounts, [](data::AccountsRecord& r) {
        r.COMPANY = "PRAIRIE HAULING";
        r.CITY = "DES MOINES";
        r.STATE = "IA";
        r.ACCTCODE = 12;
    });
    expectPdfEqualsFile(ALLACCTLIST);
}

TEST_F(PdfDestinationTest, AReportStoppedWithF12StillMakesAValidPdfOfItsPages) {
    bench.addDrivers(60);
    bench.console.script({{3, {screen::keys::CTRL_ESC}}});
    DRVLIST(*bench.st, pdfEnv);
    const auto made = pdfs();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(infoField(made.front(), "Pages"), "1");
    EXPECT_NE(pdfText(made.front()).find("DRIVER 01"), std::string::npos);
}

}  // namespace
}  // namespace zor::reports
