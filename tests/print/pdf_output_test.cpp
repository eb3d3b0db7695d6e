/*
 * Sends short reports through a Printer to PDF and command destinations and looks at what arrives:
 * the PDF's text and info fields, the fall-back file, or the arguments a command was given. A
 * run's report name, title and day are set with beginRun before the device is opened, and endRun
 * closes the run and returns its problems, empty when there are none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "services/print/printer.hpp"
#include "support/pdf_reader.hpp"
#include "support/temp_dir.hpp"

namespace zor::print {
namespace {

namespace fs = std::filesystem;
using testing::infoField;
using testing::pdfText;
using testing::readFile;
using testing::TempDir;

void send(Printer& printer, const std::string& device, const std::string& text) {
    auto out = printer.open(device);
    out->write(text);
    out->close();
}

TEST(PdfOutput, BoxAndShadeCharactersAreDrawnAsTheirUnicodeForms) {
    TempDir dir;
    Printer printer({{"LPT2", Destination::pdf("out/{report}.pdf")}}, dir.path());
    printer.beginRun({.report = "BOXES", .title = "BOX \x84 TEST", .author = "M\x9ALLER FREIGHT"});
    send(printer, "LPT2", "\xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB\r\n\xBA\x84\x81\xBA\r\nX\rY\r\n\x1B\x0Fplain\r\n");
    EXPECT_EQ(printer.endRun(), "");

    const fs::path pdf = dir / "out/BOXES.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // The lines as they stand, without the page's left margin.
    std::string text = pdfText(pdf);
    // The first line's leading blanks give the margin, and the same number is cut from each line,
    // so blanks beyond the margin would still show up as a difference.
    const std::size_t indent = text.find_first_not_of(' ');
    text = std::regex_replace(text, std::regex("(^|\n) {" + std::to_string(indent) + "}"), "$1");
    // Printer control bytes print nothing; a carriage return sets what follows over the line.
    EXPECT_NE(text.find("╔══╗ ░▒▓█\n║äü║\nY\nplain\n"), std::string::npos) << text;
    EXPECT_EQ(infoField(pdf, "Title"), "BOX ä TEST");
    EXPECT_EQ(infoField(pdf, "Author"), "MÜLLER FREIGHT");
    EXPECT_EQ(infoField(pdf, "Pages"), "1");
}

TEST(PdfOutput, APdfThatCannotBeMadeGoesToTheStandardPrinter) {
    TempDir dir;
    // A plain file in the folder's place keeps the PDF's folder from being created, whatever
    // rights the test runs with.
    testing::writeFile(dir / "taken", "a file where the folder should be");
    Printer printer({{"LPT2", Destination::pdf("taken/{report}.pdf")}, {"PRN", Destination::file("prn.txt")}},
                    dir.path());
    send(printer, "LPT2", "REPORT\r\n");
    printer.endRun();
    EXPECT_EQ(readFile(dir / "prn.txt"), "REPORT\r\n");
}

TEST(PrintCommand, PlaceholdersInArgumentsAreFilledPerRunAndStayOneArgumentEach) {
    TempDir dir;
    const fs::path args = dir / "args";
    // The shell takes the second "sh" as $0 and the rest as "$@", so printf writes one line per
    // argument; a title split at its blanks would give more lines.
    Printer printer({{"LPT1", Destination::run({"sh", "-c", "cat >/dev/null; printf '%s\\n' \"$@\" > " + args.string(),
                                                "sh", "-t", "{title}", "{report}-{date}", "{time}", "{other}"})}},
                    dir.path());
    printer.beginRun({.report = "ALLACCTLIST", .title = "ALL; $(touch pwned) *", .day = 69035});
    send(printer, "LPT1", "x");
    EXPECT_EQ(printer.endRun(), "");
    const std::string got = readFile(args);
    EXPECT_TRUE(got.starts_with("-t\nALL; $(touch pwned) *\nALLACCTLIST-1990-01-01\n")) << got;
    EXPECT_TRUE(got.ends_with("\n{other}\n")) << got;
    // The time changes from run to run, so only its length is checked: 7 is six characters and a
    // line feed, 8 is {other}, left as it stands, and its line feed.
    EXPECT_EQ(got.size(), std::string("-t\nALL; $(touch pwned) *\nALLACCTLIST-1990-01-01\n").size() + 7 + 8) << got;
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

}  // namespace
}  // namespace zor::print
