// Printers that keep the program waiting: print commands that do not read or do not end,
// FIFO devices without a reader or with one that reads nothing. Real processes and real FIFOs;
// the waits are cut to fractions of a second so that each case ends at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/print/printer.hpp"
#include "support/processes.hpp"
#include "support/temp_dir.hpp"

namespace zor::print {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::readFile;
using testing::TempDir;

// What the printer asked while it waited, and the answers it got: `answer` is given to the
// first question whose text holds `when`, On to all others.
struct Asked {
    std::string when;
    Wait answer = Wait::On;
    std::vector<std::string> texts;
    bool answered = false;

    void install(Patience& p) {
        p.quietFor = 0ms;
        p.openFor = 300ms;
        p.graceFor = 300ms;
        p.tick = 20ms;
        p.ask = [this](std::string_view what) {
            texts.emplace_back(what);
            if (!answered && !when.empty() && what.find(when) != std::string_view::npos) {
                answered = true;
                return answer;
            }
            return Wait::On;
        };
    }
    bool saw(std::string_view part) const {
        for (const auto& t : texts)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

// A print command that leaves the pid of a process it started in `file`, then does `then`.
std::vector<std::string> commandThat(const fs::path& file, const std::string& then) {
    return {"sh", "-c", "sleep 60 & echo $! > \"$0\"; " + then, file.string()};
}

TEST(PrinterWaits, APrintCommandThatHangsIsStoppedAndEndedWithWhatItStarted) {
    struct Case {
        const char* what;
        std::string then;  // what the command does after starting its sleep
        std::string when;  // the question answered
        Wait answer;
        std::string problem;  // what the run ends with
        bool grace;           // the command was given its grace time
    };
    const Case cases[] = {
        {"reads nothing, stopped while the report is written", "wait", "WAITING FOR THE PRINTER", Wait::Stop,
         "PRINT COMMAND STOPPED", true},
        {"reads it all and never ends, given up", "cat >/dev/null; wait", "TO END - F12 GIVES UP", Wait::Stop,
         "PRINT COMMAND STOPPED", true},
        {"reads nothing, the program ends", "wait", "WAITING FOR THE PRINTER", Wait::End, "PRINT COMMAND STOPPED",
         false},
        {"ends on its end of input within the grace time", "cat >/dev/null; kill $(cat \"$0\")", "", Wait::On, "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Printer printer({{"LPT1", Destination::run(commandThat(dir / "started", c.then))}}, dir.path());
        Asked asked{c.when, c.answer, {}, false};
        asked.install(printer.patience());

        auto out = printer.open("LPT1");
        const pid_t started = testing::pidWrittenTo(dir / "started", 10s);
        ASSERT_GT(started, 0) << "the command did not start";
        out->write(std::string(1 << 20, 'x'));  // more than any pipe holds
        out->close();
        const std::string problem = printer.endRun();

        if (c.problem.empty()) EXPECT_EQ(problem, "");
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(asked.saw("IS STOPPED IN"), c.grace);
        EXPECT_TRUE(testing::processEndsWithin(started, 10s)) << "what the command started is ended with it";
    }
}

TEST(PrinterWaits, AFifoDeviceWithoutAReaderFallsBackToTheStandardPrinter) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    Printer printer({{"LPT2", Destination::device("fifo")}}, dir.path());
    Asked asked;
    asked.install(printer.patience());

    auto out = printer.open("LPT2");
    out->write("report");
    out->close();
    EXPECT_EQ(printer.endRun(), "");
    EXPECT_EQ(readFile(dir / "PRN.TXT"), "report");
    EXPECT_TRUE(asked.saw("OPENING THE PRINTER fifo"));
}

TEST(PrinterWaits, AFifoDeviceWhoseReaderTakesNothingIsGivenUpOnAStop) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const int reader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);  // and never reads
    ASSERT_GE(reader, 0);
    Printer printer({{"COM2", Destination::device("fifo")}}, dir.path());
    Asked asked{"WAITING FOR THE PRINTER fifo - F12 STOPS THE REPORT", Wait::Stop, {}, false};
    asked.install(printer.patience());

    auto out = printer.open("COM2");
    out->write(std::string(1 << 20, 'x'));
    out->write("what comes after the stop is dropped");
    out->close();
    EXPECT_EQ(printer.endRun(), "");
    EXPECT_TRUE(asked.answered);
    ::close(reader);
}

}  // namespace
}  // namespace zor::print
