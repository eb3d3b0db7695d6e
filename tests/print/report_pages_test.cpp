// A report kept for the screen: its page index as it is written in pieces of any size, the
// search over it, and the printer's copy of a run for a destination that shows its reports.
#include "services/print/report_pages.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/print/printer.hpp"
#include "support/temp_dir.hpp"

namespace zor::print {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;

// A report of `lines` lines as the page layout prints it: a carriage return opens it and
// each page footer; line n reads "LINE n".
std::string reportText(int lines) {
    std::string text = "\r";
    for (int n = 0; n < lines; ++n) {
        text += "LINE " + std::to_string(n) + "\n";
        if ((n + 1) % 66 == 0) text += "\r";
    }
    return text;
}

std::unique_ptr<ReportPages> kept(const std::string& text, std::size_t piece) {
    std::string error;
    auto pages = ReportPages::create({}, error);
    EXPECT_TRUE(pages) << error;
    for (std::size_t at = 0; at < text.size(); at += piece) pages->write(std::string_view(text).substr(at, piece));
    EXPECT_EQ(pages->close(), "");
    return pages;
}

// The lines of reportText(lines), as the pages give them without their carriage returns.
std::vector<std::string> lineTexts(int lines, const char* tail = nullptr) {
    std::vector<std::string> texts;
    for (int n = 0; n < lines; ++n) texts.push_back("LINE " + std::to_string(n));
    if (tail) texts.emplace_back(tail);
    return texts;
}

TEST(ReportPages, PagesAreFoundByTheirLineFeedsWhateverPiecesTheyComeIn) {
    const struct {
        const char* what;
        std::string text;
        long pages;
        std::vector<std::string> lines;
    } cases[] = {
        {"three whole pages and the footer's return", reportText(198), 3, lineTexts(198)},
        {"a last page of five lines", reportText(137), 3, lineTexts(137)},
        {"no line at all", "", 1, {}},
        {"the return of an opened device", "\r", 1, {}},
        {"text after the last line feed", reportText(66) + "TAIL", 2, lineTexts(66, "TAIL")},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            auto pages = kept(c.text, piece);
            EXPECT_EQ(pages->pages(), c.pages);
            EXPECT_EQ(pages->lines(), static_cast<long>(c.lines.size()));
            EXPECT_EQ(pages->size(), c.text.size());
            EXPECT_EQ(pages->bytes(0, c.text.size()), c.text);
            std::vector<std::string> read;
            for (long p = 0; p < pages->pages(); ++p) {
                const auto page = pages->pageLines(p);
                EXPECT_LE(page.size(), 66u);
                for (std::string line : page) {
                    std::erase(line, '\r');
                    read.push_back(line);
                }
            }
            EXPECT_EQ(read, c.lines);
        }
}

TEST(ReportPages, FindLooksInARangeOfLinesInEitherCaseAcrossItsReadingChunks) {
    // Lines of 80 bytes: a text written over the first megabyte's end is found whole.
    std::string text;
    const long lineCount = 14000;
    for (long n = 0; n < lineCount; ++n) {
        std::string line = "ROW " + std::to_string(n);
        line.resize(79, '.');
        text += line + "\n";
    }
    const std::size_t boundary = 1024 * 1024;
    text.replace(boundary - 3, 6, "NEEDLE");
    const long needleLine = static_cast<long>((boundary - 3) / 80);
    text.replace(80 * 20 + 10, 6, "NeeDle");
    auto pages = kept(text, 65536);

    const struct {
        long from, until;
        std::optional<long> found;
    } cases[] = {
        {0, lineCount, 20},
        {21, lineCount, needleLine},
        {needleLine, needleLine + 1, needleLine},
        {21, needleLine, std::nullopt},
        {needleLine + 1, lineCount, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("lines " + std::to_string(c.from) + " to " + std::to_string(c.until));
        EXPECT_EQ(pages->find("needle", c.from, c.until), c.found);
    }
    EXPECT_EQ(pages->find("", 0, lineCount), std::nullopt);
}

class ShownDestination : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("TMPDIR", tmp.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    // A run as the report frame prints it: a carriage return on the device opened afresh,
    // then the report appended.
    std::string runOn(Printer& printer, const std::string& device, const std::string& report) {
        printer.beginRun({.report = "DRVLIST"});
        for (const std::string& piece : {std::string("\r"), report}) {
            auto out = printer.open(piece == "\r" ? device : "+" + device);
            out->write(piece);
            out->close();
        }
        return printer.endRun();
    }

    TempDir tmp;
    TempDir dir;
};

TEST_F(ShownDestination, TheCopyForTheScreenHoldsTheWholeRunBesideWhatThePortPrints) {
    Printer printer({{"LPT1", Destination::file("lpt1.txt").shown()}, {"LPT3", Destination::screen()}}, dir.path());
    const std::string report = reportText(70);

    for (const char* port : {"LPT1", "LPT3"}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(runOn(printer, port, report), "");
        auto shown = printer.takeShown();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->bytes(0, 1 << 20), "\r" + report);
        EXPECT_EQ(shown->pages(), 2);
        EXPECT_EQ(shown->run().report, "DRVLIST");
        EXPECT_FALSE(printer.takeShown());  // taken once
    }
    EXPECT_EQ(readFile(dir / "lpt1.txt"), "\r" + report);
    EXPECT_FALSE(fs::exists(dir / "PRN.TXT"));

    // A port that does not show its reports keeps no copy.
    EXPECT_EQ(runOn(printer, "LPT2", report), "");
    EXPECT_FALSE(printer.takeShown());
}

TEST_F(ShownDestination, NoTemporaryFileMeansTheReportIsPrintedButNotShown) {
    ::setenv("TMPDIR", (tmp / "missing").c_str(), 1);
    Printer printer({{"LPT1", Destination::file("lpt1.txt").shown()}, {"LPT3", Destination::screen()}}, dir.path());
    const std::string report = reportText(3);

    EXPECT_NE(runOn(printer, "LPT1", report).find("cannot make a temporary file"), std::string::npos);
    EXPECT_EQ(readFile(dir / "lpt1.txt"), "\r" + report);
    EXPECT_FALSE(printer.takeShown());

    // A port that only shows goes to the standard printer then, as a port that cannot open.
    runOn(printer, "LPT3", report);
    EXPECT_EQ(readFile(dir / "PRN.TXT"), "\r" + report);
    EXPECT_FALSE(printer.takeShown());
}

}  // namespace
}  // namespace zor::print
