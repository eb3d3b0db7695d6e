#include "station/open_files.hpp"

#include <chrono>
#include <string>

#include "services/screen/end_signal.hpp"
#include "services/screen/keys.hpp"

namespace zor::station {
namespace {

constexpr screen::Attr NORMAL = 0x07;   // light grey on black
constexpr screen::Attr REBUILD = 0x70;  // black on light grey

void showOnBottomRow(screen::Screen& scr, const std::string& text) {
    scr.show(screen::ROWS, 1, screen::centre(text, screen::COLS));
    scr.refresh();  // seen before the open, which may take a moment
}

// While a file that another program holds to itself is waited for: after a second the
// bottom row says so, and F12 (Ctrl-Esc) gives the wait up.
class SayWhatIsAwaited {
public:
    SayWhatIsAwaited(Station& st, const std::string& label) : env_(st.env) {
        screen::Screen& scr = st.screen();
        env_.setOpenWait([&scr, &label](std::string_view, std::chrono::milliseconds waited) {
            if (screen::endSignal() != 0) return false;
            if (waited >= std::chrono::seconds(1))
                showOnBottomRow(scr, "WAITING FOR " + label + ", HELD BY ANOTHER PROGRAM - F12 GIVES UP");
            while (scr.peekKey() != 0) {
                const int key = scr.readKey();
                if (key == screen::keys::CTRL_ESC || key == screen::keys::F12) return false;
            }
            return true;
        });
    }
    ~SayWhatIsAwaited() { env_.setOpenWait({}); }
    SayWhatIsAwaited(const SayWhatIsAwaited&) = delete;
    SayWhatIsAwaited& operator=(const SayWhatIsAwaited&) = delete;

private:
    files::FileEnv& env_;
};

}  // namespace

void G_OPENFILES(Station& st, std::span<const SharedFile> list) {
    screen::Screen& scr = st.screen();
    std::string label;
    SayWhatIsAwaited saying(st, label);
    // Looked over first, each file, while the password's key is derived beside them.
    for (const SharedFile& entry : list) st.fileOf(*entry.layout).startOpen();
    for (const SharedFile& entry : list) st.fileOf(*entry.layout).prepareOpen();
    for (const SharedFile& entry : list) {
        label = entry.label;
        files::DataFile& file = st.fileOf(*entry.layout);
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
    for (const SharedFile& entry : list) st.fileOf(*entry.layout).close();
}

}  // namespace zor::station
