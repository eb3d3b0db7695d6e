/*
 * Splits a report's device text into an upper-case name and the flags set by the marks before it,
 * so that the name can be matched exactly against the port names.
 */
#include "services/print/device_name.hpp"

#include <algorithm>

#include "services/print/destination.hpp"

namespace zor::print {

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

bool DeviceName::isPort() const {
    const auto& ports = portNames();
    return std::find(ports.begin(), ports.end(), name) != ports.end();
}

DeviceName parseDeviceName(std::string_view device) {
    DeviceName result;
    std::string_view rest = trimBlanks(device);
    // The marks may come in either order or repeat: "+*lpt1:" sets both flags and leaves "lpt1:",
    // which ends as "LPT1".
    while (!rest.empty() && (rest.front() == '+' || rest.front() == '*')) {
        (rest.front() == '+' ? result.append : result.noFooter) = true;
        rest.remove_prefix(1);
    }
    rest = trimBlanks(rest);
    if (!rest.empty() && rest.back() == ':') rest.remove_suffix(1);
    for (char c : rest) result.name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    // Blank text, or marks or a colon alone, gives the standard printer, for which isPort is
    // false.
    if (result.name.empty()) result.name = STANDARD_PRINTER;
    return result;
}

}  // namespace zor::print
