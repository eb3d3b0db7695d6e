// A report printed through a real spooler: lp hands All Accounts List to a raw queue of a
// cupsd of the test's own, whose device is a socket the test listens on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "list_reports/report_bench.hpp"
#include "reports/list_reports.hpp"
#include "support/private_cupsd.hpp"

namespace zor::reports {
namespace {

using testing::ReportBench;

TEST(PrintSpooler, ARawQueueGetsTheFilePortsBytesInOneJobNamedByTheReportsTitle) {
    ReportBench bench;
    const struct {
        int code;
        const char* company;
    } accounts[] = {{12, "PRAIRIE HAULING"},
                    {14,
                     "CAF\x90 M\x9a"
                     "LLER FREIGHT"}};
    for (const auto& a : accounts)
        bench.add(bench.st->accounts, [&](data::AccountsRecord& r) {
            r.COMPANY = a.company;
            r.CITY = "DES MOINES";
            r.STATE = "IA";
            r.ACCTCODE = static_cast<std::int16_t>(a.code);
        });
    ALLACCTLIST(*bench.st, bench.env);
    const std::string filePort = bench.output();

    testing::PrivateCupsd cups;
    testing::ByteListener device;
    testing::outputOf("lpadmin -p office -E -v socket://127.0.0.1:" + std::to_string(device.port()) + " 2>&1");
    // The queue holds the job until it is looked at: a job done is told without its name
    // while the spooler has not yet written it down.
    testing::outputOf("cupsdisable office");

    print::Printer spooler({{"LPT2", print::Destination::run({"lp", "-d", "office", "-t", "{title}"})}},
                           bench.dir.path());
    ReportEnv env{bench.settings, spooler, bench.console, ReportPace::everyBand()};
    bench.settings.device = "LPT2";
    ALLACCTLIST(*bench.st, env);
    EXPECT_EQ(bench.console.problems, std::vector<std::string>{});
    EXPECT_EQ(cups.jobNames("office"), std::vector<std::string>{"CUSTOMERS AND ACCOUNTS LIST"});

    testing::outputOf("cupsenable office");
    EXPECT_EQ(device.received(std::chrono::seconds(30)), filePort) << cups.errorLog();
}

}  // namespace
}  // namespace zor::reports
