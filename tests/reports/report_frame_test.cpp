/*
 * Tests the report frame end to end: a declaration goes in, and the bytes in the printer's file,
 * the console's record and the settings are checked. BalancesByAgent supplies the declaration, a
 * ListSource supplies the records, and runReport joins them to the fixture's FrameBench; tests
 * that need another printer, pace or hook build the same parts by hand. Bands and hooks refer to
 * live objects, so source, frame and report must exist until the run is over. Time comes from a
 * settable day source and from paceClock, which moves on when a test's afterDetail moves it.
 */
#include "reports/report_frame.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "reports/frame_fixture.hpp"
#include "services/screen/keys.hpp"
#include "services/values/dates.hpp"
#include "support/processes.hpp"

namespace zor::reports {
namespace {

using testing::Customer;
using testing::FrameBench;
using testing::linesOf;
using testing::ListSource;
namespace keys = screen::keys;

// The shape of every report: a declaration of its file, page and bands, its filter and its
// totals. This one lists the customers with a balance, by agent, with a total per agent.
struct BalancesByAgent {
    ListSource& customers;
    ReportFrame& frame;
    const ReportSettings& g;
    // afterDetail adds to both totals, the group footer prints agentTotal, and beforeHeading
    // zeroes it for the next agent. With the sample customers agent 1 reaches 1250.50 + 75.25 =
    // 1325.75 before the reset, while reportTotal runs on to 1635.74.
    Decimal agentTotal, reportTotal;

    // The declaration refers to this object, the source, the settings and the frame, and its
    // lambdas keep a pointer to this. A test may alter the declaration it gets, but the report
    // object must stay where it is until the run has ended.
    ReportDeclaration declaration() {
        // The name is bound to the source's buffer, not to a record of its list: each successful
        // readNext copies the next customer over it, and bands, filter and group value then see
        // the new one.
        const Customer& c = customers.buffer;
        return {
            .title = "BALANCES BY AGENT",
            .source = &customers,
            .pageLength = 60,
            .pageHeader = {6,
                           {constant(3, 10, "BALANCES BY AGENT"), date(3, 40, frame.headerDate),
                            constant(3, 50, "PAGE"), number(3, 55, g.page, "##0"), text(4, 5, g.company, 30),
                            text(4, 37, g.city, 25), text(4, 64, g.state, 2)}},
            .pageFooter = {},
            .beforeRun = [this] { reportTotal = 0; },
            .take = [&c] { return !c.balance.isZero(); },
            .beforeDetail = {},
            .detail = {1,
                       {number(1, 5, c.code, "####0"), text(1, 12, c.name, 20),
                        number(1, 33, c.balance, "$#,##0.00", Zero::Blank)}},
            .afterDetail =
                [this, &c] {
                    agentTotal += c.balance;
                    reportTotal += c.balance;
                },
            .group =
                GroupBands{.value = [&c] { return c.agent; },
                           .heading = {2, {constant(1, 3, "AGENT"), number(1, 9, c.agent, "##0"), rule(2, 3, 20)}},
                           .footer = {2, {constant(1, 12, "AGENT TOTAL"), number(1, 32, agentTotal, "$##,##0.00")}},
                           .beforeHeading = [this] { agentTotal = 0; }},
            .closing = {{2, {constant(2, 12, "REPORT TOTAL"), number(2, 32, reportTotal, "$##,##0.00")}}},
        };
    }
};

// Chosen for the edges: 102 and 301 owe nothing and are not printed, and as 301 is the one
// customer of agent 3, that agent gets neither heading nor total. fromUnits(7525, 2) is 75.25.
std::vector<Customer> someCustomers() {
    return {
        {1, 101, "ACME FOODS", Decimal::fromUnits(125050, 2)},
        {1, 102, "BLUE SKY", Decimal()},
        {1, 103, "CORN BELT COOP", Decimal::fromUnits(7525, 2)},
        {2, 201, "DAKOTA GRAIN", Decimal(300)},
        {3, 301, "NOTHING OWED", Decimal()},
        {4, 401, "FOX RIVER", Decimal::fromUnits(999, 2)},
    };
}

class ReportFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dates::setTodaySource([] { return *dates::dayNumber(1991, 5, 1); });
    }
    void TearDown() override { dates::setTodaySource({}); }

    // Runs the standard report once and returns what the frame says: true for a report printed to
    // its end, false for one that was stopped. The record count is copied to the fixture because
    // the frame ends with this call.
    bool runReport(std::vector<Customer> records) {
        ListSource source(std::move(records));
        ReportFrame frame(bench.env);
        BalancesByAgent report{source, frame, bench.settings, {}, {}};
        bool finished = frame.run(report.declaration());
        recordsRead = frame.recordsRead();
        return finished;
    }

    FrameBench bench;
    long recordsRead = 0;
};

const std::string HEADER =
    "\n\n\r         BALANCES BY AGENT              5/01/91  PAGE   1\r\n"
    "    MIDWEST FREIGHT LINES           DES MOINES                 IA\r\n\n\n";

TEST_F(ReportFrameTest, AFileDeviceHoldsACarriageReturnFollowedByTheWholeReport) {
    ASSERT_TRUE(runReport(someCustomers()));
    // The arithmetic of the page: 6 header lines, then 6 for agent 1, 5 each for agents 2 and 4,
    // and 2 for the closing band. That uses 18 of the 60 body lines, so 42 line feeds remain to
    // reach 66. Group footers and the closing band are two lines high, which is where the lone
    // line feeds come from.
    const std::string expected = "\r" + HEADER +
                                 "  AGENT   1\r\n"
                                 "  --------------------\r\n"
                                 "      101  ACME FOODS           $1,250.50\r\n"
                                 "      103  CORN BELT COOP          $75.25\r\n"
                                 "           AGENT TOTAL          $1,325.75\r\n"
                                 "\n"
                                 "  AGENT   2\r\n"
                                 "  --------------------\r\n"
                                 "      201  DAKOTA GRAIN           $300.00\r\n"
                                 "           AGENT TOTAL            $300.00\r\n"
                                 "\n"
                                 "  AGENT   4\r\n"
                                 "  --------------------\r\n"
                                 "      401  FOX RIVER                $9.99\r\n"
                                 "           AGENT TOTAL              $9.99\r\n"
                                 "\n"
                                 "\n\r           REPORT TOTAL         $1,635.74\r\n" +
                                 "\r" + std::string(60 - 18, '\n') + "\r";
    EXPECT_EQ(bench.output(), expected);
    EXPECT_EQ(bench.settings.page, 1);
    EXPECT_EQ(bench.settings.line, 67);
    EXPECT_EQ(recordsRead, 6);
}

// The company identity and the records are one character set: a file gets the report in
// UTF-8 with every column where the bands put it, counted in characters.
TEST_F(ReportFrameTest, AFileGetsTheWholeReportInOneEncodingWithItsColumns) {
    // The company here and the customer's name below hold one byte for each accented letter, which
    // becomes two bytes in the file. Four blanks, the 19 characters of the company and 13 blanks
    // put DES MOINES in column 37; padding that counted the 21 bytes would leave the city two
    // columns short.
    bench.settings.company = "CAF\x90 M\x9aLLER FREIGHT";  // as zor.toml's "CAFÉ MÜLLER FREIGHT" is kept
    ASSERT_TRUE(runReport({{1, 101, "K\x99LN GRAIN", Decimal(5)}}));
    const auto lines = linesOf(bench.output());
    EXPECT_EQ(lines[3], "    CAF\xc3\x89 M\xc3\x9cLLER FREIGHT             DES MOINES                 IA\r");
    EXPECT_EQ(lines[8], "      101  K\xc3\x96LN GRAIN               $5.00\r");
}

TEST_F(ReportFrameTest, PageHeadersStartOnLines1_67_133) {
    std::vector<Customer> many;
    // One agent, so page 1 takes the 2-line heading and 58 details, page 2 details 59 to 118, and
    // page 3 the last 12 with the totals.
    for (int i = 1; i <= 130; ++i) many.push_back({1, i, "CUSTOMER " + std::to_string(i), Decimal(i)});
    ASSERT_TRUE(runReport(many));

    auto lines = linesOf(bench.output());
    ASSERT_EQ(lines.size(), 3u * 66 + 1);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        std::size_t first = static_cast<std::size_t>(66 * (page - 1));
        EXPECT_EQ(lines[first].find_first_not_of('\r'), std::string::npos) << "line 1 of the header is blank";
        EXPECT_NE(lines[first + 2].find("BALANCES BY AGENT"), std::string::npos);
        EXPECT_NE(lines[first + 2].find("PAGE   " + std::to_string(page)), std::string::npos);
    }
    // A new page goes on with the details: the group heading is not repeated.
    EXPECT_EQ(lines[66 + 6], "       59  CUSTOMER 59             $59.00\r");
    EXPECT_EQ(bench.settings.page, 3);
}

// The frame's clock in the tests of its pace: moved on by the records as they print.
std::chrono::steady_clock::time_point paceClock;

// The page header's date is the day the page printed, for a report that runs over midnight.
TEST_F(ReportFrameTest, PagesPrintedAfterMidnightBearTheNewDay) {
    bench.env.pace = ReportPace{};
    bench.env.pace.now = [] { return paceClock; };
    // Midnight is set relative to the clock's present value, because paceClock is shared by tests
    // and not put back to zero.
    const auto midnight = paceClock + std::chrono::milliseconds(1500);
    dates::setTodaySource([midnight] { return *dates::dayNumber(1991, 5, paceClock < midnight ? 1 : 2); });
    std::vector<Customer> many;
    for (int i = 1; i <= 130; ++i) many.push_back({1, i, "C", Decimal(i)});
    ListSource source(std::move(many));
    ReportFrame frame(bench.env);
    BalancesByAgent report{source, frame, bench.settings, {}, {}};
    ReportDeclaration d = report.declaration();
    // This replaces the report's own afterDetail, so the totals stay at zero; the dates are what
    // is checked here. At 20 ms a detail, page 2 opens after 58 details, 1160 ms in and before
    // midnight at 1500, and page 3 after 118, at 2360.
    d.afterDetail = [] { paceClock += std::chrono::milliseconds(20); };  // page 3 begins 2.4 s in
    ASSERT_TRUE(frame.run(d));
    const auto lines = linesOf(bench.output());
    ASSERT_GE(lines.size(), 3u * 66);
    EXPECT_NE(lines[2].find("5/01/91"), std::string::npos);
    EXPECT_NE(lines[66 + 2].find("5/01/91"), std::string::npos);
    EXPECT_NE(lines[132 + 2].find("5/02/91"), std::string::npos) << lines[132 + 2];
}

TEST_F(ReportFrameTest, CtrlEscEndsTheReportAtOnceWithItsPageFooter) {
    for (int stopKey : {keys::CTRL_ESC, keys::F12}) {
        SCOPED_TRACE(keys::name(stopKey));
        // The keys x and ENTER at the first look must not stop the report, and the stop key has to
        // be found between y and z at the third. That look comes after DAKOTA GRAIN, the third
        // customer to print. script() also drops keys left over from the earlier pass.
        bench.console.script({{1, {'x', keys::ENTER}}, {3, {'y', stopKey, 'z'}}});
        EXPECT_FALSE(runReport(someCustomers()));

        std::string out = bench.output();
        EXPECT_NE(out.find("DAKOTA GRAIN"), std::string::npos) << "the third detail printed before the stop";
        EXPECT_EQ(out.find("AGENT   4"), std::string::npos);
        EXPECT_EQ(out.find("REPORT TOTAL"), std::string::npos);
        EXPECT_EQ(linesOf(out).size(), 67u) << "the page footer fills the page";
        EXPECT_EQ(out.substr(out.size() - 3), "\n\n\r");
        EXPECT_EQ(recordsRead, 4) << "no record after the stop is read";
        EXPECT_EQ(bench.settings.device, "LPT1");
        EXPECT_EQ(bench.console.looks, 3);
    }
}

TEST_F(ReportFrameTest, TheDeviceCarriesThePlusOnlyWhileTheReportRuns) {
    struct Case {
        std::string device;
        std::string file;   // where the report lands
        bool keepsEarlier;  // appended to what the file held
    };
    const Case cases[] = {
        {"LPT1", "lpt1.txt", false},
        {"+LPT1", "lpt1.txt", true},
        {"", "PRN.TXT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("device \"" + c.device + "\"");
        // The old content shows which way the file was opened: a device with the plus adds to it,
        // the others start the file afresh.
        testing::writeFile(bench.dir / c.file, "EARLIER");
        bench.settings.device = c.device;
        ListSource source(someCustomers());
        ReportFrame frame(bench.env);
        BalancesByAgent report{source, frame, bench.settings, {}, {}};
        ReportDeclaration d = report.declaration();
        std::string deviceWhilePrinting;
        d.beforeDetail = [&] { deviceWhilePrinting = bench.settings.device; };
        frame.run(d);

        EXPECT_EQ(bench.settings.device, c.device);
        EXPECT_EQ(deviceWhilePrinting, c.device.starts_with("+") ? c.device : "+" + c.device);
        std::string out = testing::readFile(bench.dir / c.file);
        EXPECT_EQ(out.starts_with("EARLIER"), c.keepsEarlier);
        EXPECT_EQ(out.substr(c.keepsEarlier ? 7 : 0, 4), "\r\n\n\r");
    }
}

TEST_F(ReportFrameTest, WithNoRecordTakenOnlyThePageHeaderAndClosingBandsPrint) {
    ASSERT_TRUE(runReport({{1, 102, "BLUE SKY", Decimal()}}));
    // Six header lines and the two closing lines leave 58 to fill. No group opened, so no agent
    // heading or total appears.
    EXPECT_EQ(bench.output(), "\r" + HEADER + "\n\r           REPORT TOTAL             $0.00\r\n" + "\r" +
                                  std::string(58, '\n') + "\r");
    EXPECT_EQ(recordsRead, 1);
}

TEST_F(ReportFrameTest, TheProgressLineCountsFromTheFirstRecordThenEveryFewHundred) {
    struct Case {
        int records;
        std::vector<long> counts;  // shown, in order
    };
    // The 0 is shown before the first record and the total at the end; a total already on screen
    // is not shown twice, so one record gives 0 and 1, and an empty list just 0.
    const Case cases[] = {
        {1200, {0, 1, 500, 1000, 1200}},
        {7, {0, 1, 7}},
        {1, {0, 1}},
        {0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        bench.console.progress.clear();
        std::vector<Customer> many;
        // Even numbers have no balance and do not print, so a count of printed details would not
        // reach these figures: it is records read that the line shows.
        for (int i = 1; i <= c.records; ++i) many.push_back({i / 100, i, "C", i % 2 ? Decimal(i) : Decimal()});
        ASSERT_TRUE(runReport(many));
        std::vector<std::string> expected;
        for (long n : c.counts) expected.push_back(ReportFrame::progressText("BALANCES BY AGENT", n));
        EXPECT_EQ(bench.console.progress, expected);
        EXPECT_TRUE(bench.console.ended);
    }
    EXPECT_EQ(ReportFrame::progressText("BALANCES BY AGENT", 1200),
              "PRINTING BALANCES BY AGENT - 1200 RECORDS READ - F12 STOPS");
}

// On a terminal a look at the keys and a redraw cost more than a detail line: the frame looks
// after 256 bands or 50 ms, whichever comes first, and redraws the count at most every 100 ms.

TEST_F(ReportFrameTest, TheKeyboardAndTheProgressLineFollowThePace) {
    using std::chrono::milliseconds;
    struct Case {
        const char* what;
        int msPerRecord;
        int records;
        int stopAtLook;  // 0: no key typed
        bool finished;
        int looks;
        std::vector<long> counts;  // progress lines shown
    };
    // At 20 ms a record the third one passes 50 ms, so 600 records give 200 looks. The count of 1
    // is missing because that record is read less than 100 ms after the 0 was shown. With fast
    // records the clock does not move at all, so 500 is missing too, and the final 600 shows
    // because the report ended. A stopped report shows no final count.
    const Case cases[] = {
        {"fast records: every 256 bands", 0, 600, 0, true, 3, {0, 600}},
        {"slow records: every 50 ms", 20, 600, 0, true, 200, {0, 500, 600}},
        {"a stop within 50 ms", 20, 600, 1, false, 1, {0}},
        {"a stop after 256 fast records", 0, 600, 1, false, 1, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bench.env.pace = ReportPace{};
        bench.env.pace.now = [] { return paceClock; };
        bench.console.progress.clear();
        bench.console.script(c.stopAtLook ? std::map<int, std::vector<int>>{{c.stopAtLook, {keys::F12}}}
                                          : std::map<int, std::vector<int>>{});
        std::vector<Customer> many;
        for (int i = 1; i <= c.records; ++i) many.push_back({1, i, "C", Decimal(i)});
        ListSource source(std::move(many));
        ReportFrame frame(bench.env);
        BalancesByAgent report{source, frame, bench.settings, {}, {}};
        ReportDeclaration d = report.declaration();
        d.afterDetail = [&c] { paceClock += milliseconds(c.msPerRecord); };
        const auto started = paceClock;
        EXPECT_EQ(frame.run(d), c.finished);
        EXPECT_EQ(bench.console.looks, c.looks);
        if (!c.finished) {
            // The bound is 50 ms plus one record, as the clock can pass the limit by up to one
            // step before the frame looks.
            EXPECT_LE(paceClock - started, milliseconds(50 + c.msPerRecord)) << "the key typed at the start";
            EXPECT_LE(frame.recordsRead(), 257);
        }
        std::vector<std::string> expected;
        for (long n : c.counts) expected.push_back(ReportFrame::progressText("BALANCES BY AGENT", n));
        EXPECT_EQ(bench.console.progress, expected);
    }
}

TEST_F(ReportFrameTest, TheProgressLineFitsTheScreenWithTheLongestTitles) {
    for (const std::string title : {"COMPANY DRIVER AND OWNER OPERATOR LIST", "TRIP LEASE SETTLEMENT REPORT"}) {
        for (long read : {0L, 999999L, 9999999L}) {
            // For the 38-letter title and 9999999 records the full text would take 9 + 38 + 3 + 32
            // = 82 columns. The title has to give way, though its first 24 letters must remain,
            // while the count and the stop key stay whole.
            const std::string line = ReportFrame::progressText(title, read);
            SCOPED_TRACE(line);
            EXPECT_LE(line.size(), 80u);
            EXPECT_TRUE(line.ends_with(std::to_string(read) + " RECORDS READ - F12 STOPS"));
            EXPECT_TRUE(line.starts_with("PRINTING " + title.substr(0, 24)));
        }
    }
}

// What could not be printed is said once, naming the file, and the program goes on.
TEST_F(ReportFrameTest, AReportThatReachesNoPrinterIsToldOnceNamingTheFile) {
    struct Case {
        const char* what;
        print::PrinterTable table;
        std::string told;  // in the one problem
    };
    // Neither table gives LPT1 a place that works: the first has no entry for it, the second one
    // that cannot be opened. Both times the report turns to PRN, which fails in its turn, and the
    // message names PRN's file.
    const Case cases[] = {
        {"a full disk", {{"PRN", print::Destination::file("/dev/full")}}, "/dev/full: No space left on device"},
        {"the port and the standard printer unopenable",
         {{"LPT1", print::Destination::file("no-folder/lpt1.txt")}, {"PRN", print::Destination::file("PRN.TXT")}},
         "PRN.TXT: Is a directory"},
    };
    // Places no one can write to, not even root: a folder where a file should be, and a
    // path through a plain file.
    std::filesystem::create_directories(bench.dir / "PRN.TXT");
    testing::writeFile(bench.dir / "no-folder", "a file");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        print::Printer printer(c.table, bench.dir.path());
        bench.console.problems.clear();
        ReportEnv env{bench.settings, printer, bench.console};
        bench.settings.device = "LPT1";
        ListSource source(someCustomers());
        ReportFrame frame(env);
        BalancesByAgent report{source, frame, bench.settings, {}, {}};
        frame.run(report.declaration());
        ASSERT_EQ(bench.console.problems.size(), 1u);
        const std::string& problem = bench.console.problems[0];
        EXPECT_NE(problem.find(c.told), std::string::npos) << problem;
        EXPECT_EQ(problem.find(c.told), problem.rfind(c.told)) << "said once: " << problem;
        EXPECT_LE(problem.size() + std::string(" - PRESS A KEY").size(), 80u) << problem;
        EXPECT_EQ(bench.settings.device, "LPT1");
        EXPECT_TRUE(bench.console.ended);
    }
}

// A print command that takes nothing: the report waits for it with F12 open to the user, who
// stops it there; the command gets its end of input, then is ended after its grace time.
TEST_F(ReportFrameTest, F12StopsAReportThatWaitsForItsPrinter) {
    // Types F12 only after the waiting line has been shown, so the stop can come from nowhere but
    // the wait for the printer. The typed flag keeps later waiting lines from typing it again.
    struct TypesF12WhenWaiting : testing::ScriptedConsole {
        bool typed = false;
        void showProgress(std::string_view line) override {
            ScriptedConsole::showProgress(line);
            if (!typed && line.find("WAITING FOR THE PRINTER") != std::string_view::npos) {
                typed = true;
                script({{1, {keys::F12}}});  // at the next look
            }
        }
    } console;
    const auto started = bench.dir / "started";
    // With sh -c the argument after the script becomes $0, here the path that receives the pid of
    // the background sleep. The shell then waits without reading its input, so the report's output
    // backs up.
    print::Printer printer(
        {{"LPT1", print::Destination::run({"sh", "-c", "sleep 60 & echo $! > \"$0\"; wait", started.string()})}},
        bench.dir.path());
    printer.patience().quietFor = std::chrono::milliseconds(0);
    // The command pays no heed to its end of input, so the grace time runs out in full; 300 ms
    // keeps the test short.
    printer.patience().graceFor = std::chrono::milliseconds(300);
    ReportEnv env{bench.settings, printer, console};

    std::vector<Customer> many;
    // At about 43 bytes a detail this is some 860 KB, far more than a pipe usually holds, so the
    // frame is held up by the command before its last record.
    for (int i = 1; i <= 20000; ++i) many.push_back({1, i, "CUSTOMER", Decimal(i)});
    ListSource source(many);
    ReportFrame frame(env);
    BalancesByAgent report{source, frame, bench.settings, {}, {}};
    EXPECT_FALSE(frame.run(report.declaration()));

    EXPECT_TRUE(console.typed);
    EXPECT_LT(frame.recordsRead(), 20000) << "the report stopped where the printer held it up";
    EXPECT_EQ(bench.settings.device, "LPT1");
    bool graceShown = false;
    for (const auto& line : console.progress)
        graceShown = graceShown || line.find("IS STOPPED IN") != std::string::npos;
    EXPECT_TRUE(graceShown);
    ASSERT_EQ(console.problems.size(), 1u);
    EXPECT_NE(console.problems[0].find("PRINT COMMAND STOPPED"), std::string::npos) << console.problems[0];
    const pid_t sleeper = testing::pidWrittenTo(started, std::chrono::seconds(10));
    ASSERT_GT(sleeper, 0);
    // The sleep is a child of the shell, not of the test program; if it were left alone it would
    // run for 60 seconds, well past this limit.
    EXPECT_TRUE(testing::processEndsWithin(sleeper, std::chrono::seconds(10)))
        << "what the command started is ended with it";
}

TEST_F(ReportFrameTest, ACommandDestinationGetsTheRunAsOneJob) {
    // LPT2's command adds a marker after its input ends, so the number of markers is the number of
    // jobs. COM1's reads everything first and then fails, which leaves its error text and exit
    // status as the cause to be told.
    print::Printer printer(
        {{"LPT2", print::Destination::run(
                      {"sh", "-c", "cat >> \"$0\"; echo '<END OF JOB>' >> \"$0\"", (bench.dir / "jobs.log").string()})},
         {"COM1", print::Destination::run({"sh", "-c", "cat >/dev/null; echo 'queue disabled' >&2; exit 1"})}},
        bench.dir.path());
    ReportEnv env{bench.settings, printer, bench.console};
    for (const char* device : {"LPT2", "COM1"}) {
        bench.settings.device = device;
        ListSource source(someCustomers());
        ReportFrame frame(env);
        BalancesByAgent report{source, frame, bench.settings, {}, {}};
        frame.run(report.declaration());
    }
    std::string log = testing::readFile(bench.dir / "jobs.log");
    EXPECT_TRUE(log.starts_with("\r\n\n\r         BALANCES BY AGENT"));
    // The marker is 12 characters and echo adds a line feed: a first match 13 from the end means
    // there is no earlier one.
    EXPECT_EQ(log.find("<END OF JOB>"), log.size() - 13) << "one job, ended once";
    ASSERT_EQ(bench.console.problems.size(), 1u);
    EXPECT_NE(bench.console.problems[0].find("queue disabled"), std::string::npos);
}

// Customers numbered from 1 over the agents, `perAgent[i]` of them for agent i + 1.
std::vector<Customer> customers(const std::vector<int>& perAgent) {
    std::vector<Customer> list;
    int code = 0;
    for (std::size_t agent = 0; agent < perAgent.size(); ++agent)
        for (int i = 0; i < perAgent[agent]; ++i) {
            ++code;
            char name[24];
            std::snprintf(name, sizeof name, "CUSTOMER %03d", code);
            // One dollar each, so a printed total is also the number of customers, 60 giving
            // $60.00.
            list.push_back({static_cast<int>(agent) + 1, code, name, Decimal(1)});
        }
    return list;
}

struct Line {
    int number;        // on the printed report, from 1; page p starts on line 66 * (p - 1) + 1
    std::string text;  // what the line holds, blanks squeezed; empty: the line is blank
};

struct Case {
    const char* what;
    std::vector<int> perAgent;
    bool withFooter;  // a 1-line page footer, the body a line shorter
    int pages;
    std::vector<Line> lines;
};

bool blank(const std::string& line) { return line.find_first_not_of("\r ") == std::string::npos; }

// A printed line with its carriage returns dropped and each run of blanks made one.
std::string squeezed(const std::string& line) {
    std::string words;
    for (char ch : line) {
        if (ch == '\r') continue;
        // Leading blanks go too, since words is still empty: "  AGENT   1" becomes "AGENT 1", and
        // the cases can ignore column padding.
        if (ch == ' ' && (words.empty() || words.back() == ' ')) continue;
        words += ch;
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// Where the pages break, line by line on the 66-line page: a band that does not fit opens the
// next page (a band is never split), every page has its header and footer, the closing totals
// keep their lines together, and the last page is filled. The report's bands: a 6-line page
// header, a 2-line agent heading, 1-line details, a 2-line agent total, a 2-line report total.
TEST_F(ReportFrameTest, BandsThatDoNotFitOpenTheNextPageAndEveryPageIs66Lines) {
    // Body lines are page lines 7 to 66 (7 to 65 with the footer on 66).
    // clang-format off
    const Case cases[] = {
        {"a detail that does not fit opens the next page, without its group heading", {60}, false, 2,
         {{7, "AGENT 1"}, {66, "CUSTOMER 058"}, {73, "CUSTOMER 059"}, {74, "CUSTOMER 060"},
          {75, "AGENT TOTAL $60.00"}, {78, "REPORT TOTAL $60.00"}}},
        {"the closing totals keep their two lines together", {55}, false, 2,
         {{63, "CUSTOMER 055"}, {64, "AGENT TOTAL"}, {66, ""}, {73, ""}, {74, "REPORT TOTAL $55.00"}}},
        {"a report that ends on the last body line takes no other page", {54}, false, 1,
         {{62, "CUSTOMER 054"}, {63, "AGENT TOTAL"}, {66, "REPORT TOTAL $54.00"}}},
        {"a group heading that does not fit opens the next page with it", {55, 1}, false, 2,
         {{64, "AGENT TOTAL $55.00"}, {66, ""}, {73, "AGENT 2"}, {75, "CUSTOMER 056"},
          {76, "AGENT TOTAL $1.00"}, {79, "REPORT TOTAL $56.00"}}},
        {"a page footer ends every page, the last one too", {60}, true, 2,
         {{65, "CUSTOMER 057"}, {66, "END OF PAGE 1"}, {73, "CUSTOMER 058"}, {132, "END OF PAGE 2"}}},
        {"no record: the header, the closing totals and a filled page", {}, false, 1,
         {{8, "REPORT TOTAL"}, {66, ""}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameBench fresh;  // a report file of its own
        ListSource source(customers(c.perAgent));
        ReportFrame frame(fresh.env);
        BalancesByAgent report{source, frame, fresh.settings, {}, {}};
        ReportDeclaration declaration = report.declaration();
        if (c.withFooter) {
            // Header 6, body 59 and footer 1 still make 66; leaving the body at 60 would make each
            // page 67 lines.
            declaration.pageLength = 59;
            declaration.pageFooter = {1, {constant(1, 30, "END OF PAGE"), number(1, 42, fresh.settings.page, "##0")}};
        }
        ASSERT_TRUE(frame.run(declaration));

        std::vector<std::string> lines = linesOf(fresh.output());
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(66 * c.pages) + 1) << "whole pages of 66 lines";
        EXPECT_TRUE(blank(lines.back())) << "nothing after the last page";
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const auto first = static_cast<std::size_t>(66 * (page - 1));
            EXPECT_TRUE(blank(lines[first])) << "the header starts on the page's first line";
            EXPECT_NE(squeezed(lines[first + 2]).find("PAGE " + std::to_string(page)), std::string::npos)
                << "line 3 of the page: " << lines[first + 2];
        }
        for (const Line& expected : c.lines) {
            const std::string& printed = lines[static_cast<std::size_t>(expected.number - 1)];
            if (expected.text.empty()) EXPECT_TRUE(blank(printed)) << "line " << expected.number << ": " << printed;
            else
                EXPECT_NE(squeezed(printed).find(expected.text), std::string::npos)
                    << "line " << expected.number << " is [" << printed << "], not [" << expected.text << "]";
        }
    }
}

}  // namespace
}  // namespace zor::reports
