/*
 * Buffers a report, writes it to a temporary file and serves its lines, pages and searches from
 * there. While it is written, line feeds are counted and the offset of each new page goes into an
 * index. close() must come before any page is read: it empties the buffer, settles the line count
 * and trims the index. From then on line numbers and byte offsets are turned into each other by
 * finding the page in the index and counting line feeds within it.
 */
#include "services/print/report_pages.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

namespace zor::print {

namespace {

constexpr std::size_t WRITE_AT = 64 * 1024;        // bytes buffered before they go to the file
constexpr std::size_t SEARCH_CHUNK = 1024 * 1024;  // bytes searched at a time

std::string temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// A file without a name; where the file system cannot make one, a named file that is
// unlinked at once. Either way readable by the owner alone and closed in child processes.
int openUnnamed(const std::string& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) return fd;
    // These errors mean that unnamed files are not supported here, so a named one is tried; any
    // other error ends the attempt.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = "cannot make a temporary file in " + folder + ": " + std::strerror(errno);
        return -1;
    }
    std::string name = folder + "/zorrpt-view-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot make a temporary file in " + folder + ": " + std::strerror(errno);
        return -1;
    }
    ::unlink(name.c_str());
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    return fd;
}

// Only a to z change, and the length stays the same, so a position in the converted text is also
// one in the file.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool prints(std::string_view bytes) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and count as
    // blank.
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

}  // namespace

std::unique_ptr<ReportPages> ReportPages::create(PrintRun run, std::string& error) {
    const int fd = openUnnamed(temporaryFolder(), error);
    if (fd < 0) return nullptr;
    return std::unique_ptr<ReportPages>(new ReportPages(fd, std::move(run)));
}

ReportPages::ReportPages(int fd, PrintRun run) : fd_(fd), run_(std::move(run)) { buffer_.reserve(WRITE_AT); }

ReportPages::~ReportPages() { ::close(fd_); }

void ReportPages::write(std::string_view bytes) {
    if (closed_) return;
    const std::uint64_t at = size_;
    // With 5000 bytes already taken, a 66th line feed at index 9 of this write starts the next
    // page at 5010.
    for (std::size_t i = 0; (i = bytes.find('\n', i)) != std::string_view::npos; ++i)
        if (++lineFeeds_ % LINES_PER_PAGE == 0) starts_.push_back(at + i + 1);
    size_ += bytes.size();
    buffer_.append(bytes);
    if (buffer_.size() >= WRITE_AT) flush();
}

// After the first failure nothing more is written, yet the buffer is still emptied, so it does not
// grow while the report goes on.
void ReportPages::flush() {
    std::size_t done = 0;
    while (done < buffer_.size() && error_.empty()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error_ = std::string("the report kept for the screen cannot be written: ") + std::strerror(errno);
        else done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

std::string ReportPages::close() {
    if (closed_) return error_;
    // The lines below read the file, so the buffer must be in it first.
    flush();
    closed_ = true;
    // What follows the last line feed (the carriage return of the last page footer) is a
    // line only when it prints something.
    const std::uint64_t lastLineStart = lineFeeds_ == 0 ? 0 : lineOffset(lineFeeds_);
    lines_ = lineFeeds_ + (prints(bytes(lastLineStart, static_cast<std::size_t>(size_ - lastLineStart))) ? 1 : 0);
    // Rounds up: 132 lines make 2 pages, 133 make 3.
    const long pages = std::max(1L, (lines_ + LINES_PER_PAGE - 1) / LINES_PER_PAGE);
    // A line feed that ends a page has already recorded the start of another. With 66 line feeds
    // and nothing printed after them the index holds two offsets but there is one page, so the
    // second is dropped.
    starts_.resize(static_cast<std::size_t>(pages));
    return error_;
}

std::string ReportPages::bytes(std::uint64_t offset, std::size_t length) const {
    std::string out(length, '\0');
    std::size_t got = 0;
    while (got < length) {
        // pread leaves the file position alone, which write() in flush() depends on.
        const ssize_t n = ::pread(fd_, out.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

std::uint64_t ReportPages::pageEnd(long page) const {
    const auto next = static_cast<std::size_t>(page + 1);
    return next < starts_.size() ? starts_[next] : size_;
}

std::vector<std::string> ReportPages::pageLines(long page) const {
    std::vector<std::string> lines;
    if (page < 0 || page >= pages()) return lines;
    // The count keeps trailing bytes that print nothing, such as a last carriage return, from
    // showing as a line.
    const long count = std::min<long>(LINES_PER_PAGE, lines_ - page * LINES_PER_PAGE);
    const std::uint64_t start = starts_[static_cast<std::size_t>(page)];
    const std::string text = bytes(start, static_cast<std::size_t>(pageEnd(page) - start));
    std::size_t from = 0;
    while (static_cast<long>(lines.size()) < count) {
        const std::size_t lf = text.find('\n', from);
        lines.push_back(text.substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos) break;
        from = lf + 1;
    }
    return lines;
}

// Used while the file is written too (by close()): pages are found from the line feeds
// counted so far.
std::uint64_t ReportPages::lineOffset(long line) const {
    const long page = line / LINES_PER_PAGE;
    if (line <= 0) return 0;
    if (static_cast<std::size_t>(page) >= starts_.size()) return size_;
    const std::uint64_t start = starts_[static_cast<std::size_t>(page)];
    const std::string text = bytes(start, static_cast<std::size_t>(pageEnd(page) - start));
    std::size_t at = 0;
    for (long n = line % LINES_PER_PAGE; n > 0; --n) {
        at = text.find('\n', at);
        if (at == std::string::npos) return pageEnd(page);
        ++at;
    }
    return start + at;
}

long ReportPages::lineAt(std::uint64_t offset) const {
    // Finds the first page that starts beyond the offset; the one before it holds the offset. The
    // first entry is 0, so there is always one before.
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const auto page = static_cast<long>(next - starts_.begin()) - 1;
    const std::uint64_t start = starts_[static_cast<std::size_t>(page)];
    const std::string text = bytes(start, static_cast<std::size_t>(offset - start));
    return page * LINES_PER_PAGE + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

std::optional<long> ReportPages::find(std::string_view text, long from, long until) const {
    if (text.empty() || from >= until) return std::nullopt;
    std::string needle(text);
    std::transform(needle.begin(), needle.end(), needle.begin(), upper);
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    const std::uint64_t end = until >= lines_ ? size_ : lineOffset(until);
    // Chunks overlap by one byte less than the text, so that no match is cut in two.
    for (std::uint64_t at = lineOffset(std::max(0L, from)); at < end;) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(SEARCH_CHUNK, end - at));
        std::string chunk = bytes(at, length);
        if (chunk.empty()) break;
        std::transform(chunk.begin(), chunk.end(), chunk.begin(), upper);
        const auto hit = std::search(chunk.begin(), chunk.end(), searcher);
        if (hit != chunk.end()) return lineAt(at + static_cast<std::uint64_t>(hit - chunk.begin()));
        // A chunk shorter than the text cannot hold it. Leaving here also keeps the step below at
        // one byte or more; otherwise it could be zero or wrap round.
        if (at + chunk.size() >= end || chunk.size() < needle.size()) break;
        // For a text of 5 bytes the last 4 of this chunk are read again.
        at += chunk.size() - (needle.size() - 1);
    }
    return std::nullopt;
}

}  // namespace zor::print
