#pragma once
// A data file to CSV and back. The header row names the fields without prefix; an import
// checks every row before it writes any, and then adds them all at once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "services/files/data_file.hpp"

namespace zor::admin {

// Writes every sound record in record order; a damaged record is passed over and named.
struct ExportResult {
    std::string error;                  // "" or what stopped the export
    std::vector<std::int32_t> damaged;  // positions of the records not written
};
ExportResult exportCsv(files::FileEnv& env, const files::FileLayout& layout, std::ostream& out);

struct ImportProblem {
    std::size_t line;
    std::string field;  // empty when the problem is with the row as a whole
    std::string reason;
};

struct ImportResult {
    std::size_t added = 0;
    std::vector<ImportProblem> problems;  // rows refused; nothing was written when not empty
    std::string error;                    // the file could not be read or written at all
    bool ok() const { return problems.empty() && error.empty(); }
};

ImportResult importCsv(files::FileEnv& env, const files::FileLayout& layout, const std::filesystem::path& csv);

}  // namespace zor::admin
