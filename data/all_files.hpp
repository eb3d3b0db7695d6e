#pragma once
// Every data file of the installation, with the label it goes by in zoradmin's messages.
#include <array>
#include <string_view>

#include "services/files/layout.hpp"

namespace zor::data {

struct DataFileEntry {
    std::string_view label;            // "accounts", "drvrcont", ...
    const files::FileLayout* layout;
};

extern const std::array<DataFileEntry, 11> ALL_FILES;

// The entry whose file name ("ORDERS.DAT", any letter case, any directory before it)
// or label ("orders") matches; nullptr when none does.
const DataFileEntry* findFile(std::string_view nameOrLabel);

}  // namespace zor::data
