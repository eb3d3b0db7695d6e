#include "station/main_procedure.hpp"

namespace zor::station {

void beforeTheScreen(Station& st, std::span<const SharedFile> files) {
    st.env.setLockTimeout(LOCK_TIMEOUT_SECONDS);
    if (!files.empty()) st.fileOf(*files.front().layout).prepareOpen();
}

void mainProcedure(Station& st, std::span<const SharedFile> files, MenuProc menu) {
    screen::Screen& scr = st.screen();
    scr.setColours(0x07);
    scr.blank();
    scr.setHelpFile(HELP_FILE);
    st.env.setLockTimeout(LOCK_TIMEOUT_SECONDS);
    G_OPENFILES(st, files);
    scr.resetColours();
    menu(st);
}

}  // namespace zor::station
