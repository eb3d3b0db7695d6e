#pragma once
// The page layout of a report on its device. A band is text in which line feeds end the
// print lines (carriage returns bring the head back to column 1); it counts as many lines as
// it holds line feeds. Pages are made of line feeds only, never form feeds:
//   page header  page + 1, line = 1, header band, line = header lines + 1, body = 0
//   band of n    if body + n would pass the page length: page footer, then page header
//   page footer  the body filled to the page length with a carriage return and line feeds,
//                then the footer band
// so with a header of H lines every page is H + page length lines long.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/print/printer.hpp"

namespace zor::print {

class PageLayout {
public:
    // A band's text is made when it prints, so a header shows the page it heads.
    using BandText = std::function<std::string()>;
    struct Format {
        int bodyLines = 0;  // the page length without the header; 0 = one endless page
        BandText header;    // none when empty
        BandText footer;    // none when empty: nothing fills the last page either
    };

    PageLayout(Printer& printer, Format format, std::int16_t& line, std::int16_t& page);
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // Opens the device and prints the first page header: line 1, page 0 first.
    void open(std::string_view deviceName);
    void print(std::string_view band) { print(band, lineCount(band)); }
    // The same for a band whose line feeds its maker knows (a report's band: one a line).
    void print(std::string_view band, int lineFeeds);
    // Prints the page footer (unless the device name began with "*") and closes the device.
    void close();
    bool isOpen() const { return out_ != nullptr; }

    static int lineCount(std::string_view band);

private:
    void pageHeader();
    void pageFooter();
    void emit(std::string_view text);
    void flush();

    Printer& printer_;
    Format format_;
    std::int16_t& line_;
    std::int16_t& page_;
    int body_ = 0;
    bool noFooter_ = false;
    std::unique_ptr<Output> out_;
    // Bands go to the device's output a few thousand bytes at a time, not one by one: a
    // report prints a band for every record it lists, and the output is a chain of writers.
    std::string pending_;
};

}  // namespace zor::print
