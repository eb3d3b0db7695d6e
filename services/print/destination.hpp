#pragma once
// Where a report device name ends up: the installation's [printers] table maps the standard
// printer ("PRN") and each port ("LPT1" .. "LPT3", "COM1", "COM2") to a destination.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zor::print {

// The characters of a report are code page 437 bytes, as the records hold them; a destination
// gets them so (a printer of the PC kind) or as UTF-8 (a file read on today's machines, a
// print queue). Applied as each piece is written: the page layout counts the same either way.
enum class Encoding { Cp437, Utf8 };

struct Destination {
    enum class Kind {
        File,     // a file path; created afresh, or appended to when the device name has "+"
        Device,   // a device file (e.g. /dev/usb/lp0, /dev/ttyS0); a terminal is put in raw mode
        Command,  // a print command run without a shell; the report is its standard input
        Pdf,      // a PDF file made for each run; the path may hold the placeholders of a PrintRun
        View,     // nothing but the screen: the report is shown once it has run (see `view`)
    };
    Kind kind = Kind::File;
    std::string path;                  // File, Device and Pdf; a relative File path is in the data directory
    std::vector<std::string> command;  // Command: program and arguments, e.g. {"lp", "-d", "front-desk"};
                                       // each may hold the placeholders of a PrintRun
    Encoding encoding = Encoding::Utf8;
    // The report is also kept for the screen, and shown there once it has run.
    bool view = false;

    // Devices and ports take code page 437 unless told otherwise; files and commands UTF-8.
    // A PDF takes the report's own bytes and draws their characters.
    static Encoding usualEncoding(Kind kind) {
        return kind == Kind::Device || kind == Kind::Pdf ? Encoding::Cp437 : Encoding::Utf8;
    }
    static Destination file(std::string p) { return {Kind::File, std::move(p), {}, Encoding::Utf8}; }
    static Destination device(std::string p) { return {Kind::Device, std::move(p), {}, Encoding::Cp437}; }
    static Destination pdf(std::string p) { return {Kind::Pdf, std::move(p), {}, Encoding::Cp437}; }
    static Destination screen() { return {Kind::View, {}, {}, Encoding::Cp437, true}; }
    static Destination run(std::vector<std::string> argv) {
        return {Kind::Command, {}, std::move(argv), Encoding::Utf8};
    }
    Destination in(Encoding e) const {
        Destination d = *this;
        d.encoding = e;
        return d;
    }
    Destination shown() const {
        Destination d = *this;
        d.view = true;
        return d;
    }

    friend bool operator==(const Destination&, const Destination&) = default;
};

// Keyed by the upper-case device name without ':' or '+': "PRN", "LPT1", "LPT2", "LPT3",
// "COM1", "COM2". A name missing from the table goes to "PRN"; a missing "PRN" is PRN.TXT.
using PrinterTable = std::map<std::string, Destination>;

// The port names a report device may carry, and the name of the standard printer.
inline constexpr const char* STANDARD_PRINTER = "PRN";
inline const std::vector<std::string>& portNames() {
    static const std::vector<std::string> names{"LPT1", "LPT2", "LPT3", "COM1", "COM2"};
    return names;
}
// What the standard printer writes when the table does not name it.
inline Destination defaultStandardPrinter() { return Destination::file("PRN.TXT"); }

}  // namespace zor::print
