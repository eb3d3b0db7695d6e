/*
 * Writes rows of cells as CSV and parses them back a character at a time. In next, quoted means
 * that the reader is inside quotes, and wasQuoted that the current cell has had its quotes. next
 * returns false both at the end and on a malformed row, and keeps doing so once error_ is set, so
 * callers have to look at error() after their loop.
 */
#include "admin/csv.hpp"

namespace zor::admin {

void writeCsvRow(std::ostream& out, const std::vector<std::string>& cells) {
    bool first = true;
    for (const auto& cell : cells) {
        if (!first) out.put(',');
        first = false;
        // A row of one empty cell is written as "" so that it is not read as an empty line.
        bool quote = cell.find_first_of(",\"\r\n") != std::string::npos || (cells.size() == 1 && cell.empty());
        if (!quote) {
            out << cell;
            continue;
        }
        out.put('"');
        for (char c : cell) {
            // Doubles an inner quote: 5" pipe is written as "5"" pipe".
            if (c == '"') out.put('"');
            out.put(c);
        }
        out.put('"');
    }
    out.put('\n');
}

int CsvReader::get() {
    // Straight from the stream buffer: a million-row import reads some 200 MB.
    const int c = in_.rdbuf()->sbumpc();
    // Line ends inside quoted values count too, so that messages name the physical line.
    if (c == '\n') ++lineNow_;
    return c;
}

int CsvReader::peek() { return in_.rdbuf()->sgetc(); }

bool CsvReader::next(std::vector<std::string>& cells) {
    if (!error_.empty()) return false;
    if (!started_) {
        started_ = true;
        // Other characters can start with 0xEF as well. If no byte order mark follows, reading
        // starts over, which needs a seekable stream; clear() comes first because a very short
        // input leaves the stream failed.
        if (peek() == 0xEF) {
            char bom[3];
            in_.read(bom, 3);
            if (std::string_view(bom, static_cast<std::size_t>(in_.gcount())) != "\xEF\xBB\xBF") {
                in_.clear();
                in_.seekg(0);
            }
        }
    }
    for (;;) {
        cells.clear();
        rowLine_ = lineNow_;
        int c = get();
        if (c == EOF) return false;
        if (c == '\n') continue;
        if (c == '\r' && peek() == '\n') {
            get();
            continue;
        }
        std::string cell;
        bool quoted = false, wasQuoted = false;
        for (;; c = get()) {
            if (quoted) {
                if (c == EOF) {
                    error_ = "a quoted value that starts on line " + std::to_string(rowLine_) + " is not closed";
                    return false;
                }
                if (c == '"') {
                    if (peek() == '"') {
                        get();
                        cell.push_back('"');
                    } else {
                        quoted = false;
                    }
                } else {
                    cell.push_back(static_cast<char>(c));
                }
                continue;
            }
            // A quote opens a quoted value only as the first character of a cell; in ab"c it is
            // plain text.
            if (c == '"' && cell.empty() && !wasQuoted) {
                quoted = wasQuoted = true;
                continue;
            }
            // The end of the input closes a row too, so a last line without a line end is not
            // lost.
            if (c == ',' || c == '\n' || c == EOF || (c == '\r' && peek() == '\n')) {
                cells.push_back(std::move(cell));
                cell.clear();
                wasQuoted = false;
                if (c == ',') continue;
                if (c == '\r') get();
                return true;
            }
            if (wasQuoted) {
                error_ = "line " + std::to_string(lineNow_) + ": text after a closing quote";
                return false;
            }
            cell.push_back(static_cast<char>(c));
        }
    }
}

}  // namespace zor::admin
