/*
 * Lays bands of text out on pages by counting line feeds and hands the bytes on in batches. open()
 * comes first, since flush() writes through out_; print() then turns the page when a band no
 * longer fits, and close() ends the last one. The line and page counters belong to the caller and
 * change as bands are printed.
 */
#include "services/print/page_layout.hpp"

#include <algorithm>
#include <cstring>

namespace zor::print {

namespace {
constexpr std::size_t PASS_ON_AT = 4096;  // bytes of bands held before they go to the output
}

PageLayout::PageLayout(Printer& printer, Format format, std::int16_t& line, std::int16_t& page)
    : printer_(printer), format_(std::move(format)), line_(line), page_(page) {}

PageLayout::~PageLayout() {
    // Left open only when the program is stopping: what was printed still reaches the device.
    if (!out_) return;
    // Unlike close(), this prints no footer, so the format's callbacks do not run during
    // destruction.
    flush();
    out_->close();
}

int PageLayout::lineCount(std::string_view band) {
    int n = 0;
    for (const char* at = band.data(), *end = band.data() + band.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr; ++at)
        ++n;
    return n;
}

void PageLayout::emit(std::string_view text) {
    pending_.append(text);
    if (pending_.size() >= PASS_ON_AT) flush();
}

void PageLayout::flush() {
    if (pending_.empty()) return;
    out_->write(pending_);
    pending_.clear();
}

void PageLayout::open(std::string_view deviceName) {
    if (out_) close();
    noFooter_ = parseDeviceName(deviceName).noFooter;
    out_ = printer_.open(deviceName);
    line_ = 1;
    page_ = 0;
    body_ = 0;
    pageHeader();
}

void PageLayout::pageHeader() {
    ++page_;
    line_ = 1;
    int lines = 0;
    if (format_.header) {
        std::string band = format_.header();
        lines = lineCount(band);
        emit(band);
    }
    line_ = static_cast<std::int16_t>(lines + 1);
    body_ = 0;
}

void PageLayout::pageFooter() {
    if (!format_.footer) return;
    // With 60 body lines and 57 printed, 3 line feeds follow; an endless or overfull page gets
    // none. line_ moves on first, so the footer's text sees the line it starts on.
    int fill = std::max(0, format_.bodyLines - body_);
    line_ = static_cast<std::int16_t>(line_ + fill);
    emit("\r");
    emit(std::string(static_cast<std::size_t>(fill), '\n'));
    std::string band = format_.footer();
    int lines = lineCount(band);
    emit(band);
    line_ = static_cast<std::int16_t>(line_ + lines);
    body_ += lines;
}

void PageLayout::print(std::string_view band, int n) {
    if (format_.bodyLines != 0 && body_ + n > format_.bodyLines) {
        // A band longer than a page leaves body_ past the page length; the next band then goes
        // straight to a new header, without a footer.
        if (body_ <= format_.bodyLines) pageFooter();
        pageHeader();
    }
    emit(band);
    line_ = static_cast<std::int16_t>(line_ + n);
    body_ += n;
}

void PageLayout::close() {
    if (!out_) return;
    // The footer only joins pending_, so it has to come before the flush.
    if (!noFooter_) pageFooter();
    flush();
    out_->close();
    out_.reset();
}

}  // namespace zor::print
