#pragma once
// The reports the benchmarks run, each with the file and key it reads and the look-ups it
// makes by code, which is what its floor reads without the file layer.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "reports/report_procedure.hpp"

namespace zor::bench {

struct LookUp {
    std::string file;  // "ACCOUNTS.DAT"
    std::string key;   // "CODEKEY"
    int codeOffset;    // where the code (a 16-bit field) stands in the listed record
};

struct BenchReport {
    std::string name;
    reports::ReportProc proc;
    std::string file, key;        // what it lists, in which key's order
    std::vector<LookUp> lookUps;  // per record listed (the floor makes them for every record)
};

std::span<const BenchReport> benchReports();
const BenchReport* findReport(const std::string& name);

// One run of the report on an open station of ZORRPT, over every bill date, to a file in
// outDir (removed first, since a report appends). The bytes printed.
std::int64_t runReport(station::Station& st, const BenchReport& report, const std::filesystem::path& outDir);

}  // namespace zor::bench
