// zoradmin import of 1M orders from their CSV export into an empty ORDERS.DAT: every row
// checked first, then all added in one transaction.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "admin/admin_cli.hpp"
#include "admin/init_directory.hpp"
#include "bench/bench_data.hpp"
#include "bench/bench_registry.hpp"
#include "data/orders.hpp"
#include "services/files/data_file.hpp"

namespace zor::bench {
namespace {

// Only the import itself is timed: emptying and initialising the directory fall between
// PauseTiming and ResumeTiming. A non-zero result from either step ends the benchmark with the
// text collected in err.
void importOrders(benchmark::State& state) {
    const auto csv = dataSets().ordersCsv();
    if (!std::filesystem::exists(csv)) return state.SkipWithError("no CSV of the orders; run bench/run");
    const auto dir = dataSets().scratch() / "import";
    for (auto _ : state) {
        state.PauseTiming();
        // Clears what an earlier round left, or a run that returned early and so missed the
        // removal at the end; the import must start from an empty file.
        std::filesystem::remove_all(dir);
        std::ostringstream out, err;
        admin::InitOptions empty;
        empty.dir = dir;
        if (admin::initDirectory(empty, out, err) != 0) return state.SkipWithError(err.str().c_str());
        state.ResumeTiming();
        auto password = [](const std::string&) { return station::PasswordResult{ownerPassword(), ""}; };
        if (admin::runAdmin({"import", (dir / "ORDERS.DAT").string(), csv.string()}, out, err, password) != 0)
            return state.SkipWithError(err.str().c_str());
    }
    // The file is opened afresh once timing is over, so the records counter comes from what the
    // import stored.
    files::FileEnv env(dir, ownerPassword());
    files::TypedFile<data::OrdersRecord> orders(env, data::ORDERS);
    orders.open();
    state.counters["records"] = static_cast<double>(orders.records());
    orders.close();
    std::filesystem::remove_all(dir);
}

}  // namespace

void registerImportBenchmarks() {
    // One iteration, or the library would choose the count itself and could repeat the import.
    benchmark::RegisterBenchmark("import/orders-1m", importOrders)->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace zor::bench
