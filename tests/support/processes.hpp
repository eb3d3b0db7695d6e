#pragma once
// Processes that tests start through the programs (print commands) and look after.
#include <sys/types.h>

#include <fstream>
#include <string>

namespace zor::testing {

// Whether a process is gone, or is only waiting to be reaped by whoever adopted it.
inline bool processIsGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace zor::testing
