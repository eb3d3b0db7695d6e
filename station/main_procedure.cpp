#include "station/main_procedure.hpp"

#include <algorithm>

namespace zor::station {

void beforeTheScreen(Station& st, std::span<const SharedFile> files) {
    st.env.setLockTimeout(LOCK_TIMEOUT_SECONDS);
    // The file with the most keys first: its keys' check, the longest, then runs while the
    // derivation fills its memory, which the other files' opening (mapping memory) waits for.
    const auto most = std::max_element(files.begin(), files.end(), [](const SharedFile& a, const SharedFile& b) {
        return a.layout->keys.size() < b.layout->keys.size();
    });
    for (const SharedFile& f : files) st.fileOf(*f.layout).startOpen();
    if (most != files.end()) st.fileOf(*most->layout).prepareOpen();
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
