#pragma once
// A data directory made as an installation makes it (zoradmin init, then zoradmin import of
// small CSV files), a station with its accounts and orders open, and a report bench whose
// LPT1 is a file; a test that adds its own records takes the test support's DataDir. Reports print with today fixed at 04/02/2024 and the range March 2024.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "admin/admin_cli.hpp"
#include "reports/frame_fixture.hpp"
#include "reports/report_procedure.hpp"
#include "services/values/dates.hpp"
#include "station/station.hpp"
#include "support/station_fixture.hpp"
#include "support/temp_dir.hpp"

namespace zor::testing {

inline const std::filesystem::path ORDER_FIXTURES =
    std::filesystem::path(ZOR_SOURCE_DIR) / "tests/order_reports/fixtures";
inline const std::filesystem::path ORDER_EXPECTED =
    std::filesystem::path(ZOR_SOURCE_DIR) / "tests/order_reports/expected";
inline constexpr const char* ORDER_PASSWORD = "ORDER-REPORTS-OWNER";

inline std::int32_t day(int month, int dayOfMonth, int year) { return *dates::dayNumber(year, month, dayOfMonth); }

// zoradmin on the command line's terms; the test fails with its messages when it fails.
inline void zoradmin(const std::vector<std::string>& args) {
    ::setenv("ZOR_OWNER_PASSWORD", ORDER_PASSWORD, 1);
    std::ostringstream out, err;
    ASSERT_EQ(admin::runAdmin(args, out, err, station::promptPassword, files::KdfCost::minimum()), 0)
        << "zoradmin " << args[0] << ": " << err.str();
}

class OrderFiles {
public:
    struct Import {
        std::string file;  // ACCOUNTS.DAT
        std::string csv;   // under the fixtures folder
    };
    // An installation made by zoradmin init, with the CSV files imported.
    OrderFiles(std::initializer_list<Import> imports) {
        zoradmin({"init", data().string()});
        for (const auto& [file, csv] : imports)
            zoradmin({"import", (data() / file).string(), (ORDER_FIXTURES / csv).string()});
        openStation();
    }
    TempDir dir;
    std::unique_ptr<files::FileEnv> env;
    std::unique_ptr<station::Station> st;

private:
    std::filesystem::path data() const { return dir.path() / "data"; }
    void openStation() {
        env = std::make_unique<files::FileEnv>(data(), ORDER_PASSWORD);
        st = std::make_unique<station::Station>(*env);
        for (files::DataFile* f :
             {static_cast<files::DataFile*>(&st->accounts), static_cast<files::DataFile*>(&st->orders)}) {
            f->open();
            EXPECT_EQ(f->error(), files::OK) << f->errorText();
        }
    }
};

// Adds count orders in one go; fill(i) writes order i (from 1) into the cleared buffer.
template <class Fill>
void addOrders(station::Station& st, int count, Fill fill) {
    st.orders.beginBulk();
    for (int i = 1; i <= count; ++i) {
        st.orders.clear();
        fill(st.ORD, i);
        st.orders.bulkAdd();
    }
    st.orders.commitBulk();
    ASSERT_EQ(st.orders.error(), files::OK) << st.orders.errorText();
}

class OrderReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dates::setTodaySource([] { return day(4, 2, 2024); });
        bench.settings.startDate = day(3, 1, 2024);
        bench.settings.endDate = day(3, 31, 2024);
    }
    void TearDown() override { dates::setTodaySource({}); }

    // The sample orders of fixtures/orders.csv over the accounts of fixtures/accounts.csv;
    // made once for every test, since the reports only read them.
    static station::Station& sample() {
        static OrderFiles files{{"ACCOUNTS.DAT", "accounts.csv"}, {"ORDERS.DAT", "orders.csv"}};
        return *files.st;
    }

    std::string print(reports::ReportProc report, station::Station& st) {
        report(st, bench.env);
        return bench.output();
    }

    // The whole output against an expected file; what was printed is kept beside the build
    // for a look when they differ.
    static void expectOutput(const std::string& expectedFile, const std::string& output) {
        const std::string expected = readFile(ORDER_EXPECTED / expectedFile);
        if (output == expected) return;
        const auto kept = std::filesystem::path(ZOR_BINARY_DIR) / "order_reports_printed";
        std::filesystem::create_directories(kept);
        writeFile(kept / expectedFile, output);
        ADD_FAILURE() << expectedFile << " differs from the output, kept in " << (kept / expectedFile).string()
                      << firstDifference(expected, output);
    }

    static std::string firstDifference(const std::string& expected, const std::string& output) {
        auto a = linesOf(expected), b = linesOf(output);
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
            if (x != y) return "\nline " + std::to_string(i + 1) + "\nexpected [" + x + "]\nprinted  [" + y + "]";
        }
        return "";
    }

    FrameBench bench;
};

}  // namespace zor::testing
