#include "station/open_files.hpp"

#include <array>
#include <string>

#include "services/screen/end_signal.hpp"

namespace zor::station {
namespace {

constexpr screen::Attr NORMAL = 0x07;   // light grey on black
constexpr screen::Attr REBUILD = 0x70;  // black on light grey

const std::array ZORFILES_LIST = {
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

const std::array ZORRPT_LIST = {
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

void showOnBottomRow(screen::Screen& scr, const std::string& text) {
    scr.show(screen::ROWS, 1, screen::centre(text, screen::COLS));
    scr.refresh();  // seen before the open, which may take a moment
}

}  // namespace

const std::span<const SharedFile> ZORFILES_FILES{ZORFILES_LIST};
const std::span<const SharedFile> ZORRPT_FILES{ZORRPT_LIST};

void G_OPENFILES(Station& st, std::span<const SharedFile> list) {
    screen::Screen& scr = st.screen();
    for (const SharedFile& entry : list) {
        const std::string label(entry.label);
        files::DataFile& file = entry.file(st);
        scr.setColours(NORMAL);
        showOnBottomRow(scr, "SHARING FILE: " + label);
        file.open();
        // SIGINT, SIGTERM or SIGHUP while the file opened (deriving the key, waiting for a
        // lock) ends the program here, before another file is opened.
        screen::endIfSignalled();
        if (file.error() == files::OK) continue;
        if (file.error() == files::KEYS_MUST_BE_REBUILT) {
            scr.setColours(REBUILD);
            showOnBottomRow(scr, "REBUILDING KEY FILES FOR " + label);
            file.close();
            file.rebuildKeys();
            file.close();
            file.open();  // a failure here shows at the first use of the file
            scr.setColours(NORMAL);
            scr.blank(screen::ROWS, 1, 1, screen::COLS);
            continue;
        }
        const std::string message = label + ": " + file.errorText();
        for (;;) scr.stop(message);  // Enter shows it again: the program cannot go on
    }
    scr.blank();
}

void closeFiles(Station& st, std::span<const SharedFile> list) {
    for (const SharedFile& entry : list) entry.file(st).close();
}

}  // namespace zor::station
