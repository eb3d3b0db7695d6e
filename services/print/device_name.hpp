#pragma once
// A report device as the report program names it (its device setting): blank for the standard printer,
// a port "LPT1" .. "COM2" (a trailing ':' as in "LPT2:" is allowed), "+" in front to append
// to what the device already holds, "*" in front to close without the page footer.
#include <string>
#include <string_view>

namespace zor::print {

struct DeviceName {
    std::string name;       // upper case, without "+", "*", ':' and blanks; "PRN" when blank
    bool append = false;    // "+": add to the file instead of creating it afresh
    bool noFooter = false;  // "*": closing leaves out the page footer
    bool isPort() const;    // one of the ports of portNames()
};

DeviceName parseDeviceName(std::string_view device);

}  // namespace zor::print
