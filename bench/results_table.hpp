#pragma once
// The one table of `make bench`: every figure with its value, its floor, the ratio of the
// two and whether its goal is met, from what the benchmarks measured.
#include <map>
#include <set>
#include <string>

namespace zor::bench {

struct Measured {
    std::map<std::string, double> seconds;     // wall time per iteration, by benchmark name
    std::map<std::string, double> cpuSeconds;  // CPU time of the process per iteration
    std::map<std::string, std::map<std::string, double>> counters;
    std::set<std::string> failed;  // with the reason in `why`
    std::map<std::string, std::string> why;
};

struct Table {
    std::string markdown;
    int goals = 0, met = 0;
};

Table resultsTable(const Measured& m);

}  // namespace zor::bench
