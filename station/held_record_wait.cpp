#include "station/held_record_wait.hpp"

#include <string>

namespace zor::station {
namespace {
constexpr screen::Attr WAIT_ATTR = 0x4F;  // white on red: nothing else moves meanwhile
}

HeldRecordWaitShown::HeldRecordWaitShown(Station& st) : st_(st), before_(st.env.waitNotice()) {
    // clang-format off
    st_.env.setWaitNotice([this](std::string_view fileName, bool waiting) {
        screen::Screen& scr = st_.screen();
        if (!waiting) {
            shown_.reset();  // what lay under the row comes back
            scr.refresh();
            return;
        }
        const std::string text = "WAITING FOR A RECORD ANOTHER STATION HOLDS IN " + std::string(fileName);
        // A window of its own over the bottom row, so that closing it brings back that row.
        shown_.emplace(scr, screen::WindowDecl{.row = screen::ROWS, .col = 1, .height = 1, .width = screen::COLS,
                                               .attr = WAIT_ATTR, .help = {},
                                               .items = {screen::text(1, 1, screen::centre(text, screen::COLS))},
                                               .fields = {}});
        scr.cursorOff();
        scr.refresh();
    });
    // clang-format on
}

HeldRecordWaitShown::~HeldRecordWaitShown() {
    shown_.reset();
    st_.env.setWaitNotice(std::move(before_));
}

}  // namespace zor::station
