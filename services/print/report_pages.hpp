#pragma once
// A report kept for the screen: its bytes in a temporary file of its own, never in memory, and
// the offset of every 66-line page recorded as it is written, so that any page is read at once
// however long the report is. The file has no name (or loses it at once where the file system
// cannot make unnamed files) and no rights for others: it goes with the object, and with the
// process however that ends. It is not handed to the programs the report starts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/print/output.hpp"
#include "services/print/print_run.hpp"

namespace zor::print {

class ReportPages : public Output {
public:
    static constexpr int LINES_PER_PAGE = 66;

    // In $TMPDIR, else /tmp. Null, and the reason in `error`, when no such file can be made.
    static std::unique_ptr<ReportPages> create(PrintRun run, std::string& error);
    ~ReportPages() override;
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    // --- while the report is written --------------------------------------------------------
    void write(std::string_view bytes) override;
    // Writes out what is still buffered; what went wrong since the file was made, else empty.
    // The pages can be read once it has been called.
    std::string close() override;

    // --- once written ---------------------------------------------------------------------
    const PrintRun& run() const { return run_; }
    // At least one, even for a report of no bytes.
    long pages() const { return static_cast<long>(starts_.size()); }
    // Every page has LINES_PER_PAGE lines but the last; a line is the bytes up to a line feed
    // (without it). Bytes after the last line feed are a line when they print something.
    long lines() const { return lines_; }
    std::uint64_t size() const { return size_; }
    // The lines of page `page` (from 0).
    std::vector<std::string> pageLines(long page) const;
    // The first line in [from, until) that holds `text`, letters in either case.
    std::optional<long> find(std::string_view text, long from, long until) const;
    // Bytes from `offset` on, at most `length` of them (fewer only at the end).
    std::string bytes(std::uint64_t offset, std::size_t length) const;

private:
    ReportPages(int fd, PrintRun run);
    void flush();
    std::uint64_t lineOffset(long line) const;
    long lineAt(std::uint64_t offset) const;
    std::uint64_t pageEnd(long page) const;

    int fd_;
    PrintRun run_;
    std::string buffer_;
    std::uint64_t size_ = 0;  // bytes written to the file, and buffered
    long lineFeeds_ = 0;
    long lines_ = 0;
    std::vector<std::uint64_t> starts_{0};  // the offset of each page
    std::string error_;
    bool closed_ = false;
};

}  // namespace zor::print
