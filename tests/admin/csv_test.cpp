// Reading back what the writer writes, and what spreadsheets add (quotes, CR LF, a BOM).
#include <gtest/gtest.h>

#include <sstream>

#include "admin/csv.hpp"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The line number is taken right after each successful next(), so lines[i] belongs to rows[i].
// next() also returns false on a malformed row, so only the error text tells that from the end of
// the text.
Rows readAll(const std::string& text, std::string* error = nullptr, std::vector<std::size_t>* lines = nullptr) {
    std::istringstream in(text);
    zor::admin::CsvReader reader(in);
    Rows rows;
    std::vector<std::string> cells;
    while (reader.next(cells)) {
        rows.push_back(cells);
        if (lines) lines->push_back(reader.line());
    }
    if (error) *error = reader.error();
    return rows;
}

TEST(Csv, WrittenRowsReadBackExactly) {
    // The last row is one empty cell. The reader skips empty lines, so the writer has to put
    // something on that line or the row would be lost.
    const Rows rows = {{"A", "B,C", "say \"hi\"", ""}, {"two\nlines", " lead", "trail ", "x"}, {""}};
    std::ostringstream out;
    for (const auto& r : rows) zor::admin::writeCsvRow(out, r);
    EXPECT_EQ(readAll(out.str()), rows);
}

TEST(Csv, CrLfBomAndEmptyLinesAndLineNumbers) {
    std::vector<std::size_t> lines;
    auto rows = readAll("\xEF\xBB\xBFH1,H2\r\n\r\na,\"b\r\nb\"\r\nc,d", nullptr, &lines);
    EXPECT_EQ(rows, (Rows{{"H1", "H2"}, {"a", "b\r\nb"}, {"c", "d"}}));
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 3, 5}));
}

TEST(Csv, MalformedQuotesStopWithTheLine) {
    std::string error;
    readAll("A\n\"open\nstill open\n", &error);
    EXPECT_NE(error.find("starts on line 2 is not closed"), std::string::npos) << error;
    readAll("A\n\"closed\"junk\n", &error);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

}  // namespace
