#pragma once
// The report viewer: a report kept for the screen shown full screen, 24 of its lines at a
// time, with the report name, the page of the top line and the keys on row 25.
//   PgUp, PgDn           a screen back and on        Up, Down    a line
//   Ctrl-PgUp, Home      the first page              Ctrl-PgDn, End   the last page
//   /                    find a text (either case) from the top line on, wrapping to the
//                        first page; the line found shows highlighted.   F3   find it again
//   F10                  print the same pages on a port chosen in PRN_CHOICE
//   F1 help              Esc, Ctrl-Esc (F12)   close the viewer
// Only the lines on the screen are read from the report's file, so opening and paging cost
// the same however long the report is.
#include "reports/report_console.hpp"
#include "reports/report_settings.hpp"
#include "services/print/report_pages.hpp"
#include "services/screen/screen.hpp"

namespace zor::reports {

// The chosen port is not kept in `g`: the reports after go where they went before.
void viewReport(screen::Screen& scr, const print::ReportPages& pages, ReportSettings& g,
                const ReportConsole::PrintOn& printOn);

// A report line as it shows: a carriage return brings the next characters back to column 1
// over those printed (a blank leaves what is under it), other control characters show
// nothing; cut to the 80 columns of the screen and filled with blanks to them.
std::string shownLine(std::string_view printed);

}  // namespace zor::reports
