#pragma once
// The sample company that `zoradmin init --demo` writes: base files whose references agree
// with each other and orders over the last 18 months.
#include <cstdint>
#include <string>

#include "services/files/data_file.hpp"

namespace zor::admin {

struct DemoSizes {
    int accounts = 200;  // at most 32767 (account codes are 16-bit)
    int agents = 10;
    int drivers = 25;
    int tlCarriers = 15;
    int tlDrivers = 30;
    int brokers = 20;
    std::int64_t labels = 40;
    int payto = 3;
    int rates = 150;
    std::int64_t orders = 5000;
    std::uint64_t seed = 1;
};

// Fills the (empty, existing) files of env's data directory. Returns "" or what went wrong.
std::string writeDemoCompany(files::FileEnv& env, const DemoSizes& sizes);

}  // namespace zor::admin
