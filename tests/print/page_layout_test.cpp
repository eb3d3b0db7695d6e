#include "services/print/page_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace zor::print {
namespace {

using testing::readFile;
using testing::TempDir;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines{""};
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

class PageLayoutTest : public ::testing::Test {
protected:
    TempDir dir;
    Printer printer{{{"LPT1", Destination::file("out.txt")}}, dir.path()};
    std::int16_t line = -5, page = -5;

    // A header of `headerLines` lines naming its page on the first line.
    PageLayout::Format format(int bodyLines, int headerLines) {
        return {bodyLines,
                [this, headerLines] {
                    return "PAGE " + std::to_string(page) + "\r\n" +
                           std::string(static_cast<std::size_t>(headerLines - 1), '\n');
                },
                [] { return std::string("\r"); }};
    }
    std::string output() { return readFile(dir / "out.txt"); }
};

TEST_F(PageLayoutTest, PagesOf66LinesStartOnLines1_67_133) {
    PageLayout report(printer, format(60, 6), line, page);
    report.open("LPT1");
    EXPECT_EQ(line, 7);
    EXPECT_EQ(page, 1);
    for (int i = 1; i <= 130; ++i) report.print("DETAIL " + std::to_string(i) + "\r\n");
    report.close();
    EXPECT_EQ(page, 3);

    auto lines = linesOf(output());
    ASSERT_EQ(lines.size(), 3u * 66 + 1) << "three whole pages and nothing after the last line feed";
    EXPECT_EQ(lines.back(), "\r") << "the footer's carriage return after the filled last page";
    EXPECT_EQ(lines[0], "PAGE 1\r");
    // The carriage returns of the fill and of the footer run into the next header's line.
    EXPECT_EQ(lines[66], "\r\rPAGE 2\r");
    EXPECT_EQ(lines[132], "\r\rPAGE 3\r");
    EXPECT_EQ(lines[6], "DETAIL 1\r");
    EXPECT_EQ(lines[65], "DETAIL 60\r");
    EXPECT_EQ(lines[66 + 6], "DETAIL 61\r");
    EXPECT_EQ(lines[132 + 6], "DETAIL 121\r");
    EXPECT_EQ(output().find('\f'), std::string::npos);
}

TEST_F(PageLayoutTest, CountersFollowTheBandsAndTheFill) {
    PageLayout report(printer, format(10, 3), line, page);
    report.open("LPT1");
    EXPECT_EQ(line, 4);
    report.print("A\r\nB\r\n");
    EXPECT_EQ(line, 6);
    report.print("\r");  // a band of no lines
    EXPECT_EQ(line, 6);
    report.close();
    EXPECT_EQ(line, 14) << "the body filled to 10 lines after the 3 of the header";
    EXPECT_EQ(page, 1);
    EXPECT_EQ(linesOf(output()).size(), 14u);
}

TEST_F(PageLayoutTest, ABandIsNeverSplitAcrossPages) {
    PageLayout report(printer, format(5, 1), line, page);
    report.open("LPT1");
    report.print("1a\r\n1b\r\n");
    report.print("2a\r\n2b\r\n");
    report.print("3a\r\n3b\r\n");  // one line left on page 1: the band goes to page 2
    report.close();
    auto lines = linesOf(output());
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[4], "2b\r");
    EXPECT_EQ(lines[5], "\r") << "the fifth body line of page 1 is left blank";
    EXPECT_EQ(lines[6], "\rPAGE 2\r");
    EXPECT_EQ(lines[7], "3a\r");
}

TEST_F(PageLayoutTest, ABandTallerThanThePageGetsAPageOfItsOwn) {
    PageLayout report(printer, format(2, 1), line, page);
    report.open("LPT1");
    report.print("A\r\nB\r\nC\r\n");
    report.print("D\r\n");  // the body is past the page length: no footer, a new header
    report.close();
    EXPECT_EQ(output(), "PAGE 1\r\n\r\n\n\rPAGE 2\r\nA\r\nB\r\nC\r\nPAGE 3\r\nD\r\n\r\n\r");
}

TEST_F(PageLayoutTest, WithoutHeaderFooterOrPageLengthOnlyTheBandsPrint) {
    PageLayout carriageReturn(printer, {}, line, page);
    carriageReturn.open("LPT1");
    carriageReturn.print("\r");
    carriageReturn.close();
    EXPECT_EQ(output(), "\r");
    EXPECT_EQ(line, 1);
    EXPECT_EQ(page, 1);
}

// Bands are passed on a few thousand bytes at a time: each one printed reaches the device,
// whether the layout is closed or left open by a program that stops.
TEST_F(PageLayoutTest, EveryBandPrintedReachesTheDevice) {
    std::vector<std::string> bands;
    std::string printed;
    for (int i = 0; i < 997; ++i) printed += bands.emplace_back("BAND " + std::to_string(i) + "\r\n");
    const struct {
        const char* what;
        bool closed;
        std::string after;  // the bands: the page footer, when closed
    } cases[] = {{"closed", true, "\r\r"}, {"left open", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            PageLayout report(printer, format(0, 1), line, page);
            report.open("LPT1");
            for (const auto& band : bands) report.print(band);
            if (c.closed) report.close();
        }
        EXPECT_EQ(output(), "PAGE 1\r\n" + printed + c.after);
    }
}

TEST_F(PageLayoutTest, AStarDeviceClosesWithoutTheFooter) {
    PageLayout report(printer, format(10, 1), line, page);
    report.open("*LPT1");
    report.print("A\r\n");
    report.close();
    EXPECT_EQ(output(), "PAGE 1\r\nA\r\n");
}

}  // namespace
}  // namespace zor::print
