#include "reports/zorrpt_program.hpp"

#include <array>

#include "reports/report_menu.hpp"

namespace zor::reports {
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
    SharedFile{"rates", [](Station& st) -> files::DataFile& { return st.rates; }},
    SharedFile{"payto", [](Station& st) -> files::DataFile& { return st.payto; }},
    SharedFile{"orders", [](Station& st) -> files::DataFile& { return st.orders; }},
};

}  // namespace

const std::span<const SharedFile> ZORRPT_FILES{FILES};

const station::ProgramInfo ZORRPT{
    .name = "ZORRPT",
    .purpose = "Prints the reports of the trucking office: activity, settlements, commissions,\n"
               "revenue, ready to bill, directory lists and rate sheets.",
    .files = ZORRPT_FILES,
    .menu = [](Station& st) { REPORTMENU(st); },
    .writesNothing = true,
};

}  // namespace zor::reports
