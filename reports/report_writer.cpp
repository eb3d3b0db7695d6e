#include "reports/report_writer.hpp"

#include "station/open_files.hpp"

namespace zor::reports {
namespace {

screen::WindowDecl emptyScreen() {
    screen::WindowDecl d;
    d.row = 1;
    d.col = 1;
    d.height = screen::ROWS;
    d.width = screen::COLS;
    d.attr = 0x07;
    return d;
}

}  // namespace

void G_RUNPROC(station::Station& st, std::string_view command) {
    screen::Screen& scr = st.screen();
    screen::Window empty(scr, emptyScreen());
    scr.cursorAt(screen::ROWS, 1);
    // No file stays open under the outside program, which may read or write the files itself.
    station::closeFiles(st, station::ZORRPT_FILES);
    scr.run(command.substr(0, COMMAND_WIDTH), st.env.dataDir());
    station::G_OPENFILES(st, station::ZORRPT_FILES);
}

}  // namespace zor::reports
