#pragma once
// The report devices of one program: opens a device by its report name (the device setting) on the
// destination the printer table gives it. A name that is not a port, a port the table does
// not name, and a destination that cannot be opened all go to the standard printer.
//
// A destination that shows its report on the screen gets a copy of the whole run (see
// ReportPages), taken when the run has ended.
//
// One run of a report is one print job: a print command stays running (a PDF stays open) when
// its report closes, so that a report opened with "+" on the same device goes on in the same
// job; endRun() (or opening the device afresh) hands the job to the command (writes the PDF).
// A file is written out when it closes and stays open until the next open or endRun(): a
// report's carriage return and the report appended to it are one open of the file.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/print/destination.hpp"
#include "services/print/device_name.hpp"
#include "services/print/output.hpp"
#include "services/print/report_pages.hpp"

namespace zor::print {

// Not even the standard printer can be opened: the program cannot print at all.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Printer {
public:
    // Relative file paths are taken in the data directory.
    explicit Printer(PrinterTable table = {}, std::filesystem::path dataDir = ".");
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Throws PrintError when no destination at all can be opened.
    std::unique_ptr<Output> open(std::string_view deviceName);
    // Ends the run of a report; says what went wrong in it, empty when nothing did.
    std::string endRun();
    // The report was stopped: the print job of the run gets no more, and its command its
    // grace time to end (see startCommand).
    void stopRun();

    // The report of the run just ended, kept for the screen when its destination shows it
    // there (`view`); null otherwise. Taken once.
    std::unique_ptr<ReportPages> takeShown();

    // What the next run prints: the PDFs it makes carry it, and placeholders are filled from it.
    void beginRun(PrintRun run) { run_ = std::move(run); }

    // How long the devices may keep the program waiting, and whom they ask.
    Patience& patience() { return patience_; }

    // The destinations tried for a device name, the first choice first.
    std::vector<Destination> candidates(const DeviceName& device) const;

private:
    std::unique_ptr<Output> openDestination(const Destination& d, bool append, std::string& error) const;
    std::unique_ptr<Output> openKind(const Destination& d, bool append, std::string& error) const;
    void finishJob();
    void keep(std::unique_ptr<Output> out, const Destination& d);
    void closeKept();
    // Starts the copy for the screen, or goes on with the one of the run; why it cannot.
    std::string keepForScreen(const Destination& d, bool append);
    void note(const std::string& error);
    friend class JobOutput;

    Patience patience_;
    PrinterTable table_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Output> job_;  // the print command of the run, while it goes on
    Destination jobDestination_;
    std::unique_ptr<Output> kept_;  // the file last closed, still open
    Destination keptDestination_;
    std::string problems_;
    PrintRun run_;
    std::unique_ptr<ReportPages> view_;  // the copy for the screen, while the run goes on
    Destination viewDestination_;
    std::unique_ptr<ReportPages> shown_;  // the copy of the run that has ended
};

}  // namespace zor::print
