#pragma once
// What a print run is of: the report, its title line and whose it is. A PDF carries them,
// and the names of PDF files and the arguments of print commands may hold them:
//   {report}  the report's procedure name    {title}  its title line
//   {date}    the day of the run, YYYY-MM-DD (the date its page headers print)
//   {time}    the time of day it began, HHMMSS
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace zor::print {

struct PrintRun {
    std::string report = "REPORT";  // code page 437 texts, as the records keep theirs
    std::string title{};
    std::string author{};   // the company that runs the system
    std::int32_t day = 0;   // the day number of the run ({date}); 0 = today
    std::time_t began = 0;  // when it began ({time}, the PDF's creation); 0 = now

    // The text with every placeholder replaced, in UTF-8; anything else in braces stays.
    std::string expand(std::string_view text) const;
    // The local time the run began, for a PDF's creation date: YYYY-MM-DDTHH:MM:SS.
    std::string isoTime() const;
};

}  // namespace zor::print
