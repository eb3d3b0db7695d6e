#pragma once
// An open report destination. Writes are buffered; close() delivers what is left and says
// what went wrong on the way (empty text when all went well). Opening failures are reported
// through the error text and a null pointer, so the caller can fall back.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zor::print {

class Output {
public:
    virtual ~Output() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual std::string close() = 0;
};

// Messages name a file or device as the settings do (`name`), not by its full path.
// A file created afresh, or appended to; it carries no rights for others.
std::unique_ptr<Output> openFile(const std::filesystem::path& path, const std::string& name, bool append,
                                 std::string& error);
// An existing device file; a terminal (serial port) is in raw output mode until close().
std::unique_ptr<Output> openDevice(const std::filesystem::path& path, const std::string& name, bool append,
                                   std::string& error);
// A print command started without a shell, argv[0] looked up in PATH; the report is its
// standard input, and close() waits for it to finish.
std::unique_ptr<Output> startCommand(const std::vector<std::string>& argv, std::string& error);

}  // namespace zor::print
