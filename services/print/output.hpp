#pragma once
// An open report destination. Writes are buffered; close() delivers what is left and says
// what went wrong on the way (empty text when all went well). Opening failures are reported
// through the error text and a null pointer, so the caller can fall back.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/print/patience.hpp"
#include "services/print/print_run.hpp"

namespace zor::print {

class Output {
public:
    virtual ~Output() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual std::string close() = 0;
    // Drops what is still to be written, and all that comes after: the report was stopped
    // (Wait::Stop) or the program ends (Wait::End).
    virtual void giveUp(Wait /*why*/) {}
    // Delivers what was written so far as close() does, but stays open for more: what went
    // wrong on the way, as close() says it. An output that cannot stay open closes.
    virtual std::string deliver() { return close(); }
};

// Messages name a file or device as the settings do (`name`), not by its full path.
// A file created afresh, or appended to; it carries no rights for others. Every write goes
// to its end, also after it was opened afresh.
std::unique_ptr<Output> openFile(const std::filesystem::path& path, const std::string& name, bool append,
                                 std::string& error);
// An existing device file; a terminal (serial port) is in raw output mode until close().
// A device that does not open at once (a FIFO no one reads yet) is tried again for the
// Patience's openFor, then it counts as one that cannot be opened.
std::unique_ptr<Output> openDevice(const std::filesystem::path& path, const std::string& name, bool append,
                                   const Patience& patience, std::string& error);
// What is written to `to` as UTF-8: the code page 437 characters of the report converted.
std::unique_ptr<Output> inUtf8(std::unique_ptr<Output> to);
// A PDF of the report made at `path`, whose folder is made when missing; a name already taken
// gets "-2", "-3" ... before its extension, so no file is overwritten. It carries no rights for
// others. It takes the report's code page 437 bytes; the PDF is written when it closes.
// A column of a PDF page is this many points wide (12 to the inch): 80 columns, with the
// margins, fill the width of the page, and 66 lines its height.
inline constexpr double kPdfColumnWidth = 6;
std::unique_ptr<Output> openPdf(const std::filesystem::path& path, const std::string& name, const PrintRun& run,
                                std::string& error);
// A print command started without a shell, argv[0] looked up in PATH, in a process group of
// its own; the report is its standard input, and close() waits for it to finish. After a stop
// it has the Patience's graceFor to end once its input is closed; then it, and whatever it
// started, is terminated. When the program ends, it ends too.
std::unique_ptr<Output> startCommand(const std::vector<std::string>& argv, const Patience& patience,
                                     std::string& error);

}  // namespace zor::print
