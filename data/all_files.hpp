#pragma once
// Every data file of the installation, with the label it goes by in zoradmin's messages.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "services/files/layout.hpp"

namespace zor::data {

struct DataFileEntry {
    std::string_view label;  // "accounts", "drvrcont", ...
    const files::FileLayout* layout;
};

extern const std::array<DataFileEntry, 11> ALL_FILES;

// The companion layouts stored inside those files (ORX inside ORDERS.DAT). zoradmin names
// one by its host file's name with the prefix as extension: "ORDERS.ORX", label "orx".
extern const std::array<DataFileEntry, 1> COMPANION_FILES;

// Every layout stored: each file's own, then its companions'.
std::vector<const files::FileLayout*> allLayouts();

// How messages name a layout: "ORDERS.DAT", or "ORDERS.ORX" for a companion.
std::string layoutName(const files::FileLayout& layout);

// The entry whose name ("ORDERS.DAT", "ORDERS.ORX", any letter case, any directory before
// it) or label ("orders") matches; nullptr when none does.
const DataFileEntry* findFile(std::string_view nameOrLabel);

}  // namespace zor::data
