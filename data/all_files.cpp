/*
 * Keeps the registry of data files and answers from it which layouts exist and which one a given
 * name means. Companions have a table of their own because they share the host's file name, and
 * naming or finding a layout must tell the two apart. Both tables hold addresses alone, so they do
 * not depend on the layouts having been constructed first.
 */
#include "data/all_files.hpp"

#include <algorithm>
#include <cctype>

#include "data/accounts.hpp"
#include "data/agents.hpp"
#include "data/brokers.hpp"
#include "data/drivers.hpp"
#include "data/labels.hpp"
#include "data/order_extras.hpp"
#include "data/orders.hpp"
#include "data/payto.hpp"
#include "data/rates.hpp"
#include "data/tlcarriers.hpp"
#include "data/tldrivers.hpp"
#include "data/trailer_types.hpp"

namespace zor::data {

const std::array<DataFileEntry, 11> ALL_FILES{{
    {"accounts", &ACCOUNTS},
    {"agtsls", &AGTSLS},
    {"brkcar", &BRKCAR},
    {"drvrcont", &DRVRCONT},
    {"orders", &ORDERS},
    {"payto", &PAYTO},
    {"rates", &RATES},
    {"tlcar", &TLCAR},
    {"tldrv", &TLDRV},
    {"labels", &LABELS},
    {"trlrtype", &TRLRTYPE},
}};

const std::array<DataFileEntry, 1> COMPANION_FILES{{
    {"orx", &ORX},
}};

std::vector<const files::FileLayout*> allLayouts() {
    std::vector<const files::FileLayout*> layouts;
    for (const auto& entry : ALL_FILES) layouts.push_back(entry.layout);
    for (const auto& entry : ALL_FILES)
        for (const files::FileLayout* companion : entry.layout->companions) layouts.push_back(companion);
    return layouts;
}

std::string layoutName(const files::FileLayout& layout) {
    // A companion has a host: ORX's file name ORDERS.DAT is cut at the dot and gets the prefix,
    // giving ORDERS.ORX.
    if (!layout.host) return std::string(layout.fileName);
    std::string_view host = layout.fileName;
    host = host.substr(0, host.find('.'));
    return std::string(host) + "." + std::string(layout.prefix);
}

namespace {
bool sameLetters(std::string_view a, std::string_view b) {
    // Both ends are passed, so texts of unequal length never match; the casts keep toupper defined
    // for characters above 127.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}
}  // namespace

const DataFileEntry* findFile(std::string_view nameOrLabel) {
    if (auto slash = nameOrLabel.find_last_of('/'); slash != std::string_view::npos)
        nameOrLabel.remove_prefix(slash + 1);
    for (const auto& entry : ALL_FILES)
        if (sameLetters(nameOrLabel, entry.layout->fileName) || sameLetters(nameOrLabel, entry.label)) return &entry;
    // Compared by layoutName, since ORX's fileName is ORDERS.DAT and would match its host.
    for (const auto& entry : COMPANION_FILES)
        if (sameLetters(nameOrLabel, layoutName(*entry.layout)) || sameLetters(nameOrLabel, entry.label)) return &entry;
    return nullptr;
}

}  // namespace zor::data
