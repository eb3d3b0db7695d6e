#include "billing/billing_files.hpp"

#include <array>

namespace zor::billing {
namespace {

using station::SharedFile;
using station::Station;

const std::array LIST = {
    SharedFile{"accounts", [](Station& st) -> files::DataFile& { return st.accounts; }},
    SharedFile{"agtsls", [](Station& st) -> files::DataFile& { return st.agents; }},
    SharedFile{"drvrcont", [](Station& st) -> files::DataFile& { return st.drivers; }},
    SharedFile{"tlcar", [](Station& st) -> files::DataFile& { return st.tlcarriers; }},
    SharedFile{"brkcar", [](Station& st) -> files::DataFile& { return st.brokers; }},
    SharedFile{"rates", [](Station& st) -> files::DataFile& { return st.rates; }},
    SharedFile{"labels", [](Station& st) -> files::DataFile& { return st.labels; }},
    SharedFile{"trlrtype", [](Station& st) -> files::DataFile& { return st.trailerTypes; }},
    SharedFile{"orders", [](Station& st) -> files::DataFile& { return st.orders; }},
    SharedFile{"orx", [](Station& st) -> files::DataFile& { return st.orderExtras; }},
};

}  // namespace

const std::span<const SharedFile> ZORBILL_FILES{LIST};

}  // namespace zor::billing
