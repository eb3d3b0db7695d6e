#include "reports/report_writer.hpp"

#include "reports/zorrpt_program.hpp"

namespace zor::reports {
namespace {

screen::WindowDecl emptyScreen() {
    return screen::WindowDecl{
        .row = 1,
        .col = 1,
        .height = screen::ROWS,
        .width = screen::COLS,
        .attr = 0x07,
    };
}

}  // namespace

void G_RUNPROC(station::Station& st, std::string_view command) {
    screen::Screen& scr = st.screen();
    screen::Window empty(scr, emptyScreen());
    scr.cursorAt(screen::ROWS, 1);
    // No file stays open under the outside program, which may read or write the files itself.
    station::closeFiles(st, ZORRPT_FILES);
    scr.run(command.substr(0, COMMAND_WIDTH), st.env.dataDir());
    station::G_OPENFILES(st, ZORRPT_FILES);
}

}  // namespace zor::reports
