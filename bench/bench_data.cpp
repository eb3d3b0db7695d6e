#include "bench/bench_data.hpp"

#include <cstdlib>
#include <stdexcept>

namespace zor::bench {

const DataSets& dataSets() {
    static const DataSets sets = [] {
        const char* root = std::getenv("ZOR_BENCH_DATA");
        if (!root || !*root) throw std::runtime_error("ZOR_BENCH_DATA names no directory; run bench/run");
        return DataSets{root};
    }();
    return sets;
}

const std::string& ownerPassword() {
    static const std::string password = [] {
        const char* p = std::getenv("ZOR_OWNER_PASSWORD");
        if (!p || !*p) throw std::runtime_error("ZOR_OWNER_PASSWORD is not set; run bench/run");
        return std::string(p);
    }();
    return password;
}

}  // namespace zor::bench
