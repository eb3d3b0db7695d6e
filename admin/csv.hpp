#pragma once
// Comma-separated values as spreadsheets write them: fields with a comma, a quote or a line
// end are quoted, a quote inside is doubled; lines end with LF or CR LF.
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace zor::admin {

void writeCsvRow(std::ostream& out, const std::vector<std::string>& cells);

class CsvReader {
public:
    explicit CsvReader(std::istream& in) : in_(in) {}
    // The next row; false at the end or on a malformed row (then error() says why).
    // Empty lines are passed over. A UTF-8 byte order mark before the first row is dropped.
    bool next(std::vector<std::string>& cells);
    std::size_t line() const { return rowLine_; }  // line on which the row last read starts
    const std::string& error() const { return error_; }

private:
    int get();
    int peek();
    std::istream& in_;
    std::size_t lineNow_ = 1;
    std::size_t rowLine_ = 0;
    bool started_ = false;
    std::string error_;
};

}  // namespace zor::admin
