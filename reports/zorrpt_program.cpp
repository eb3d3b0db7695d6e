/*
 * Describes the report program to the station start-up: the shared files, each with its data
 * definition, and a menu callback that hands the station to REPORTMENU.
 */
#include "reports/zorrpt_program.hpp"

#include <array>

#include "reports/report_menu.hpp"

namespace zor::reports {
namespace {

using station::SharedFile;
using station::Station;

const std::array FILES = {
    SharedFile{"accounts", &data::ACCOUNTS}, SharedFile{"drvrcont", &data::DRVRCONT},
    SharedFile{"tldrv", &data::TLDRV},       SharedFile{"tlcar", &data::TLCAR},
    SharedFile{"brkcar", &data::BRKCAR},     SharedFile{"agtsls", &data::AGTSLS},
    SharedFile{"rates", &data::RATES},       SharedFile{"payto", &data::PAYTO},
    SharedFile{"orders", &data::ORDERS},
};

}  // namespace

// A view into FILES, not a copy, so the array must live as long. It stands before ZORRPT, which is
// initialized from it.
const std::span<const SharedFile> ZORRPT_FILES{FILES};

const station::ProgramInfo ZORRPT{
    .name = "ZORRPT",
    .purpose =
        "Prints the reports of the trucking office: activity, settlements, commissions,\n"
        "revenue, ready to bill, directory lists and rate sheets.",
    .files = ZORRPT_FILES,
    .menu = [](Station& st) { REPORTMENU(st); },
    .writesNothing = true,
};

}  // namespace zor::reports
