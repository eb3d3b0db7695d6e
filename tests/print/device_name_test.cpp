/*
 * Runs device names through parseDeviceName and compares the four results: a leading + means
 * append, a leading * no footer, a blank name becomes PRN, and letter case, a final colon and
 * trailing blanks don't matter.
 */
#include "services/print/device_name.hpp"

#include <gtest/gtest.h>

namespace zor::print {
namespace {

struct NameCase {
    const char* device;
    const char* name;
    bool append;
    bool noFooter;
    // True in the table just for LPT1 to LPT3, COM1 and COM2; PRN, LPT9 and a port name with more
    // text after it are no ports.
    bool port;
};

TEST(DeviceName, ParsesTheReportDeviceNames) {
    const NameCase cases[] = {
        {"", "PRN", false, false, false},
        {"                              ", "PRN", false, false, false},
        {"LPT1", "LPT1", false, false, true},
        {"+LPT1", "LPT1", true, false, true},
        {"LPT2:", "LPT2", false, false, true},
        {"lpt3", "LPT3", false, false, true},
        {"COM1    ", "COM1", false, false, true},
        {"+COM2:", "COM2", true, false, true},
        {"+", "PRN", true, false, false},
        {"*LPT1", "LPT1", false, true, true},
        {"PRN", "PRN", false, false, false},
        {"LPT9", "LPT9", false, false, false},
        {"+LPT1; rm -rf /", "LPT1; RM -RF /", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("device \"") + c.device + "\"");
        DeviceName d = parseDeviceName(c.device);
        EXPECT_EQ(d.name, c.name);
        EXPECT_EQ(d.append, c.append);
        EXPECT_EQ(d.noFooter, c.noFooter);
        EXPECT_EQ(d.isPort(), c.port);
    }
}

}  // namespace
}  // namespace zor::print
