#pragma once
// The program-wide report settings of the report program. They live for the whole run and
// start blank or zero; nothing keeps them between runs.
#include <cstdint>
#include <string>

namespace zor::reports {

struct ReportSettings {
    std::string device;          // text 30: the device reports print to; blank = standard printer
    std::string port;            // text 4: the port last chosen ("LPT2" from "LPT2:")
    std::int32_t startDate = 0;  // first bill date of the range (day number; 0 = none)
    std::int32_t endDate = 0;    // last bill date of the range
    std::int16_t line = 0;       // line counter of the report being printed
    std::int16_t page = 0;       // page number of the report being printed
    std::string company;         // text 32: the company that runs the system; reports print 30
    std::string city;            // text 25
    std::string state;           // text 2
};

}  // namespace zor::reports
