/*
 * Hands the benchmarks their settings from the environment. The data directory and the owner
 * password are read once and kept, and throw when missing; the server connection is read at each
 * call and may be absent.
 */
#include "bench/bench_data.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace zor::bench {

const DataSets& dataSets() {
    static const DataSets sets = [] {
        const char* root = std::getenv("ZOR_BENCH_DATA");
        if (!root || !*root) throw std::runtime_error("ZOR_BENCH_DATA names no directory; run bench/run");
        return DataSets{root};
    }();
    return sets;
}

std::optional<files::Storage> serverSet(const std::string& schema) {
    const char* connection = std::getenv("ZOR_BENCH_PG");
    if (!connection || !*connection) return std::nullopt;
    return files::Storage{files::Storage::Engine::Postgresql, connection, schema};
}

// The first call must come before a station takes the variable out of the environment; later calls
// answer from the kept copy.
const std::string& ownerPassword() {
    static const std::string password = [] {
        const char* p = std::getenv("ZOR_OWNER_PASSWORD");
        if (!p || !*p) throw std::runtime_error("ZOR_OWNER_PASSWORD is not set; run bench/run");
        return std::string(p);
    }();
    return password;
}

std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    // An inherited password entry is left out, so the child gets just the one added below.
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("ZOR_OWNER_PASSWORD=")) env.emplace_back(*e);
    env.push_back("ZOR_OWNER_PASSWORD=" + ownerPassword());
    return env;
}

}  // namespace zor::bench
