#include "basefiles/zorfiles_program.hpp"

#include <array>

#include "basefiles/basemenu.hpp"

namespace zor::basefiles {
namespace {

using station::SharedFile;
using station::Station;

const std::array FILES = {
    SharedFile{"accounts", [](Station& st) -> files::DataFile& { return st.accounts; }},
    SharedFile{"drvrcont", [](Station& st) -> files::DataFile& { return st.drivers; }},
    SharedFile{"tldrv", [](Station& st) -> files::DataFile& { return st.tldrivers; }},
    SharedFile{"tlcar", [](Station& st) -> files::DataFile& { return st.tlcarriers; }},
    SharedFile{"brkcar", [](Station& st) -> files::DataFile& { return st.brokers; }},
    SharedFile{"agtsls", [](Station& st) -> files::DataFile& { return st.agents; }},
    SharedFile{"labels", [](Station& st) -> files::DataFile& { return st.labels; }},
    SharedFile{"trlrtype", [](Station& st) -> files::DataFile& { return st.trailerTypes; }},
    SharedFile{"rates", [](Station& st) -> files::DataFile& { return st.rates; }},
    SharedFile{"payto", [](Station& st) -> files::DataFile& { return st.payto; }},
};

}  // namespace

const std::span<const SharedFile> ZORFILES_FILES{FILES};

const station::ProgramInfo ZORFILES{
    .name = "ZORFILES",
    .purpose = "Keeps the base files of the trucking office: customers and accounts, agents, drivers,\n"
               "carriers, the pay-to company, rates, labels and trailer types.",
    .files = ZORFILES_FILES,
    .menu = BASEMENU,
};

}  // namespace zor::basefiles
