#pragma once
// Processes that tests start through the programs (print commands) and look after.
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Whether a process is gone within `within`. A signalled process ends only once the kernel
// has run it again, which on a loaded machine is not at once.
inline bool processEndsWithin(pid_t pid, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!processIsGone(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::usleep(10000);
    }
    return true;
}

// The pid a shell wrote to `file` ("echo $! > file"), once the whole line is there; 0 when
// it is not written within `within`. The file exists before the shell writes to it.
inline pid_t pidWrittenTo(const std::filesystem::path& file, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::atoi(text.c_str()));
        if (std::chrono::steady_clock::now() >= deadline) return 0;
        ::usleep(10000);
    }
}

}  // namespace zor::testing
