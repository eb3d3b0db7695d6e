#pragma once
// The generated data sets the benchmarks read, made once by bench/run under build/ and found
// through ZOR_BENCH_DATA; the owner password comes from ZOR_OWNER_PASSWORD as for the programs.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/files/storage.hpp"

namespace zor::bench {

struct DataSets {
    std::filesystem::path root;
    std::filesystem::path million() const { return root / "orders-1m"; }       // 1M orders, 30k accounts, 1M labels
    std::filesystem::path hundredK() const { return root / "orders-100k"; }    // 100k orders, 30k accounts
    std::filesystem::path smallFiles() const { return root / "accounts-1k"; }  // 1k accounts
    std::filesystem::path ordersCsv() const { return root / "orders-1m.csv"; }
    std::filesystem::path scratch() const { return root / "scratch"; }  // emptied by whoever uses it
};

const DataSets& dataSets();
// The same data sets on the private PostgreSQL server bench/run starts (ZOR_BENCH_PG, a
// connection over its Unix socket), a schema per set: "orders_1m" holds million(). None
// without a server.
std::optional<files::Storage> serverSet(const std::string& schema);
const std::string& ownerPassword();
// The environment of a program the benchmarks start, as a user starts it: this one's, with the
// owner password set (a station takes the password out of its own environment).
std::vector<std::string> childEnvironment();

}  // namespace zor::bench
