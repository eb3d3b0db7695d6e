/*
 * Describes ZORFILES to the station start-up as data: a table of names and file definitions, a
 * span over it, and the program record that carries the span with the menu.
 */
#include "basefiles/zorfiles_program.hpp"

#include <array>

#include "basefiles/basemenu.hpp"

namespace zor::basefiles {
namespace {

using station::SharedFile;

// Stays above the span and ZORFILES: the span points into this array, and one source file's
// objects are initialised from top to bottom.
const std::array FILES = {
    SharedFile{"accounts", &data::ACCOUNTS}, SharedFile{"drvrcont", &data::DRVRCONT},
    SharedFile{"tldrv", &data::TLDRV},       SharedFile{"tlcar", &data::TLCAR},
    SharedFile{"brkcar", &data::BRKCAR},     SharedFile{"agtsls", &data::AGTSLS},
    SharedFile{"labels", &data::LABELS},     SharedFile{"trlrtype", &data::TRLRTYPE},
    SharedFile{"rates", &data::RATES},       SharedFile{"payto", &data::PAYTO},
};

}  // namespace

const std::span<const SharedFile> ZORFILES_FILES{FILES};

const station::ProgramInfo ZORFILES{
    .name = "ZORFILES",
    .purpose =
        "Keeps the base files of the trucking office: customers and accounts, agents, drivers,\n"
        "carriers, the pay-to company, rates, labels and trailer types.",
    .files = ZORFILES_FILES,
    .menu = BASEMENU,
};

}  // namespace zor::basefiles
