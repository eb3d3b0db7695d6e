#include "services/print/printer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/secrets_in_environment.hpp"
#include "support/temp_dir.hpp"

namespace zor::print {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

void send(Printer& printer, const std::string& device, const std::string& text) {
    auto out = printer.open(device);
    out->write(text);
    out->close();
}

// A print command that keeps every job it is given as job-N.in, with its arguments in job-N.args.
fs::path jobRecorder(const TempDir& dir) {
    fs::path script = dir / "record-job";
    writeFile(script,
              "#!/bin/sh\n"
              "dir=$(dirname \"$0\")\n"
              "n=$(ls \"$dir\"/ | grep -c '^job-.*\\.in$')\n"
              "cat > \"$dir/job-$n.in\"\n"
              "printf '%s\\n' \"$@\" > \"$dir/job-$n.args\"\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

int jobCount(const TempDir& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().extension() == ".in") ++n;
    return n;
}

TEST(Printer, FileIsCreatedAfreshThenAppendedWithPlus) {
    TempDir dir;
    writeFile(dir / "com1.txt", "what an earlier run left\n");
    Printer printer({{"COM1", Destination::file("com1.txt")}}, dir.path());

    send(printer, "COM1", "\r");
    EXPECT_EQ(readFile(dir / "com1.txt"), "\r");
    send(printer, "+COM1", "REPORT\r\n");
    EXPECT_EQ(readFile(dir / "com1.txt"), "\rREPORT\r\n");
    EXPECT_EQ(printer.endRun(), "");
}

std::size_t openDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The report goes on in the file its carriage return opened (moved away in between, the file
// it was moved to gets it), and the file is closed when the run ends; an open without "+"
// starts the file afresh also while it is kept open.
TEST(Printer, ACarriageReturnAndTheReportAppendedToItAreOneOpenOfTheFile) {
    TempDir dir;
    Printer printer({{"COM1", Destination::file("com1.txt")}, {"LPT1", Destination::file("lpt1.txt")}}, dir.path());
    const std::size_t before = openDescriptors();
    send(printer, "COM1", "\r");
    EXPECT_EQ(readFile(dir / "com1.txt"), "\r") << "written out when it closed";
    fs::rename(dir / "com1.txt", dir / "moved.txt");
    send(printer, "+COM1", "REPORT\r\n");
    EXPECT_EQ(readFile(dir / "moved.txt"), "\rREPORT\r\n");
    EXPECT_FALSE(fs::exists(dir / "com1.txt"));
    EXPECT_EQ(printer.endRun(), "");
    EXPECT_EQ(openDescriptors(), before);

    send(printer, "COM1", "\r");
    send(printer, "+COM1", "FIRST\r\n");
    send(printer, "COM1", "AFRESH\r\n");
    EXPECT_EQ(readFile(dir / "com1.txt"), "AFRESH\r\n");
    send(printer, "LPT1", "\r");
    send(printer, "+COM1", "AFTER ANOTHER DEVICE\r\n");
    EXPECT_EQ(readFile(dir / "com1.txt"), "AFRESH\r\nAFTER ANOTHER DEVICE\r\n");
    EXPECT_EQ(printer.endRun(), "");
    EXPECT_EQ(openDescriptors(), before);
}

TEST(Printer, WithoutSettingsTheStandardPrinterWritesPrnTxt) {
    TempDir dir;
    Printer printer({}, dir.path());
    send(printer, "", "blank device\n");
    send(printer, "+LPT2", "port not set\n");
    EXPECT_EQ(readFile(dir / "PRN.TXT"), "blank device\nport not set\n");
}

// A report file lists names and amounts: others get no rights to it, whatever the umask,
// also when an earlier version left one readable.
TEST(Printer, AReportFileHasNoRightsForOthers) {
    TempDir dir;
    const mode_t saved = ::umask(0);
    writeFile(dir / "old.txt", "left readable\n");
    fs::permissions(dir / "old.txt", static_cast<fs::perms>(0666), fs::perm_options::replace);
    Printer printer({{"COM1", Destination::file("old.txt")}}, dir.path());
    send(printer, "", "new file\n");
    send(printer, "+COM1", "appended\n");
    ::umask(saved);
    EXPECT_EQ(fs::status(dir / "PRN.TXT").permissions(), static_cast<fs::perms>(0600));
    EXPECT_EQ(fs::status(dir / "old.txt").permissions(), static_cast<fs::perms>(0660));
}

TEST(Printer, UnknownOrUnopenableDestinationsFallBackToTheStandardPrinter) {
    TempDir dir;
    PrinterTable table{
        {"PRN", Destination::file("standard.txt")},
        {"LPT1", Destination::file("no-such-folder/lpt1.txt")},
        {"LPT2", Destination::device("/dev/no-such-printer")},
        {"LPT3", Destination::run({"no-such-print-command-zor"})},
    };
    const char* devices[] = {"LPT1", "LPT2", "LPT3", "COM2", "REPORT.TXT", "../../etc/passwd"};
    for (const char* device : devices) {
        SCOPED_TRACE(device);
        Printer printer(table, dir.path());
        send(printer, device, device);
        EXPECT_EQ(readFile(dir / "standard.txt"), device);
        EXPECT_EQ(printer.endRun(), "") << "the user is not told of the fall-back";
    }
    EXPECT_FALSE(fs::exists(dir / "REPORT.TXT"));
}

TEST(Printer, ABrokenStandardPrinterFallsBackToPrnTxt) {
    TempDir dir;
    Printer printer({{"PRN", Destination::run({"no-such-print-command-zor"})}}, dir.path());
    send(printer, "LPT1", "x");
    EXPECT_EQ(readFile(dir / "PRN.TXT"), "x");
}

// A report is code page 437; each destination gets it in its own encoding, byte for byte
// the same in ASCII.
TEST(Printer, EachDestinationGetsTheReportInItsEncoding) {
    TempDir dir;
    writeFile(dir / "lp0", "");  // a device must be there to be opened
    writeFile(dir / "lp1", "");
    Printer printer({{"LPT1", Destination::file("file.txt")},
                     {"LPT2", Destination::device("lp0")},
                     {"LPT3", Destination::device("lp1").in(Encoding::Utf8)},
                     {"COM1", Destination::file("com1.txt").in(Encoding::Cp437)},
                     {"COM2", Destination::run({"sh", "-c", "cat > \"$0\"", (dir / "job.txt").string()})}},
                    dir.path());
    const std::string report = "CAF\x90 K\x99LN \xc4\xc4\r\n";  // É, Ö and two rule characters
    const std::string utf8 = "CAF\xc3\x89 K\xc3\x96LN \xe2\x94\x80\xe2\x94\x80\r\n";
    const struct {
        const char* device;
        fs::path file;
        std::string printed;
    } cases[] = {
        {"LPT1", "file.txt", utf8},   {"LPT2", "lp0", report},   {"LPT3", "lp1", utf8},
        {"COM1", "com1.txt", report}, {"COM2", "job.txt", utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        send(printer, c.device, report.substr(0, 10));
        send(printer, std::string("+") + c.device, report.substr(10));
        EXPECT_EQ(printer.endRun(), "");
        EXPECT_EQ(readFile(dir / c.file), c.printed);
    }
}

// Plain ASCII is passed on as it is, eight bytes looked at together: a code page character
// anywhere in a write, first, last or in the bytes after the last whole eight, is converted.
TEST(Printer, ACodePageCharacterAnywhereInAWriteIsConverted) {
    TempDir dir;
    Printer printer({{"LPT1", Destination::file("file.txt")}}, dir.path());
    auto out = printer.open("LPT1");
    std::string expected;
    for (std::size_t length = 1; length <= 24; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string line(length, 'a');
            line[at] = '\x90';
            out->write(line);
            expected += line.substr(0, at) + "\xc3\x89" + line.substr(at + 1);
        }
        out->write(std::string(length, 'b'));
        expected += std::string(length, 'b');
    }
    out->close();
    EXPECT_EQ(printer.endRun(), "");
    EXPECT_EQ(readFile(dir / "file.txt"), expected);
}

TEST(Printer, NothingToPrintToIsAnError) {
    TempDir dir;
    Printer printer({}, dir / "gone");
    EXPECT_THROW(printer.open(""), PrintError);
}

TEST(Printer, OneRunOfAReportIsOnePrintJob) {
    TempDir dir;
    Printer printer({{"LPT1", Destination::run({jobRecorder(dir).string(), "-d", "front desk"})}}, dir.path());

    send(printer, "LPT1", "\r");           // the carriage return that starts a run
    send(printer, "+LPT1", "PAGE 1\r\n");  // the report appended to it
    EXPECT_EQ(printer.endRun(), "");
    ASSERT_EQ(jobCount(dir), 1);
    EXPECT_EQ(readFile(dir / "job-0.in"), "\rPAGE 1\r\n");
    EXPECT_EQ(readFile(dir / "job-0.args"), "-d\nfront desk\n");

    send(printer, "LPT1", "\r");
    send(printer, "LPT1", "a fresh open starts a new job");
    printer.endRun();
    EXPECT_EQ(jobCount(dir), 3);
    EXPECT_EQ(readFile(dir / "job-2.in"), "a fresh open starts a new job");
}

TEST(Printer, APortNameNeverReachesAShell) {
    TempDir dir;
    fs::path recorder = jobRecorder(dir);
    Printer printer({{"LPT1", Destination::run({recorder.string(), "$(touch args-ran)", "; touch args-ran2"})}},
                    dir.path());
    const std::string planted = (dir / "planted").string();
    for (std::string device :
         {"LPT1$(touch " + planted + ")", "+LPT1;touch " + planted, "`touch " + planted + "`", std::string("LPT1")}) {
        send(printer, device, "x");
        printer.endRun();
    }
    EXPECT_FALSE(fs::exists(dir / "planted"));
    EXPECT_FALSE(fs::exists(dir / "args-ran"));
    EXPECT_FALSE(fs::exists(dir / "args-ran2"));
    // Only the real port name reached the command, and its arguments arrived as they stand.
    ASSERT_EQ(jobCount(dir), 1);
    EXPECT_EQ(readFile(dir / "job-0.args"), "$(touch args-ran)\n; touch args-ran2\n");
}

TEST(Printer, AFailingPrintCommandIsReportedAtTheEndOfTheRun) {
    TempDir dir;
    Printer printer({{"LPT1", Destination::run({"sh", "-c", "cat >/dev/null; echo 'lp: unknown queue' >&2; exit 3"})},
                     {"LPT2", Destination::run({"true"})}},
                    dir.path());
    send(printer, "LPT1", "report");
    std::string problem = printer.endRun();
    EXPECT_NE(problem.find("PRINT COMMAND FAILED"), std::string::npos) << problem;
    EXPECT_NE(problem.find("lp: unknown queue"), std::string::npos) << problem;
    EXPECT_EQ(printer.endRun(), "") << "each run reports its own problems";

    // A command that does not read its job: the report is lost, and that is said.
    auto out = printer.open("LPT2");
    out->write(std::string(1 << 20, 'x'));
    out->close();
    EXPECT_NE(printer.endRun(), "");
}

TEST(Printer, TheCommandsOwnMessagesStayOffTheScreen) {
    TempDir dir;
    Printer printer({{"LPT1", Destination::run({"sh", "-c", "cat >/dev/null; echo request id is lp-1"})}}, dir.path());
    ::testing::internal::CaptureStdout();
    send(printer, "LPT1", "report");
    EXPECT_EQ(printer.endRun(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(Printer, APrintCommandGetsNoSecretOfTheProgram) {
    TempDir dir;
    testing::SecretsInEnvironment secrets;
    const std::string dump = "env > '" + (dir / "env.txt").string() + "'; cat > /dev/null";
    Printer printer({{"LPT1", Destination::run({"/bin/sh", "-c", dump})}}, dir.path());
    send(printer, "LPT1", "report");
    EXPECT_EQ(printer.endRun(), "");
    EXPECT_EQ(testing::SecretsInEnvironment::faultsIn(readFile(dir / "env.txt")), "");
}

}  // namespace
}  // namespace zor::print
