// zor_format_tables: writes the part of doc/file_format.md that the layouts of data/ decide
// (every file's fields, keys and tables), so that the document cannot drift from the code.
//   zor_format_tables                 the part, to standard output
//   zor_format_tables --check FILE    exit 1 when FILE's part is not what the layouts give
//   zor_format_tables --write FILE    replace FILE's part with what the layouts give
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "data/all_files.hpp"
#include "services/files/key_value.hpp"
#include "services/files/schema.hpp"

namespace {

using namespace zor;
using files::FieldDesc;
using files::FieldType;
using files::FileLayout;
using files::KeyDesc;

// read() finds both marks by exact search, so rewording either one here makes documents with the
// old wording count as unmarked until they are edited to match.
constexpr std::string_view BEGIN_MARK =
    "<!-- The part below is written by doc/format_tables_main.cpp from the layouts of data/: "
    "change a layout, then run `make doc`. -->";
constexpr std::string_view END_MARK = "<!-- End of the written part. -->";

std::string code(std::string_view s) { return "`" + std::string(s) + "`"; }

// Decimals are described by digits and places, texts by their size in bytes: 5 digits with 0
// places give decimal(5,0), an 8-byte text gives text(8).
std::string typeOf(const FieldDesc& f) {
    switch (f.type) {
    case FieldType::Short: return "short";
    case FieldType::Long: return "long";
    case FieldType::Byte: return "byte";
    case FieldType::Date: return "date";
    case FieldType::Decimal: return "decimal(" + std::to_string(f.digits) + "," + std::to_string(f.places) + ")";
    case FieldType::Text: return "text(" + std::to_string(f.size) + ")";
    }
    return "?";
}

void fieldTable(std::ostream& out, const FileLayout& layout) {
    out << "| Offset | Bytes | Field | Type |\n|---:|---:|---|---|\n";
    for (const FieldDesc& f : layout.fields)
        out << "| " << f.offset << " | " << f.size << " | "
            << code(std::string(layout.prefix) + "." + std::string(f.name)) << " | " << typeOf(f) << " |\n";
}

// One row per key, pairing its declaration with the column and index names that the schema code
// derives, so the table follows that code and repeats none of its naming rules.
void keyTable(std::ostream& out, const FileLayout& layout) {
    out << "| Key | Field | Column | Index | Equal values | Empty values (0 or blanks) |\n"
           "|---|---|---|---|---|---|\n";
    for (const KeyDesc& key : layout.keys) {
        // key.field is an index into layout.fields, not a byte offset, so reordering a layout's
        // fields means renumbering its keys.
        const FieldDesc& f = layout.fields[key.field];
        out << "| " << code(key.name) << " | " << code(f.name) << " | " << code(files::schema::keyColumn(key))
            << (files::isTextField(f.type) ? " BLOB" : " INTEGER") << " | "
            << code(files::schema::indexName(layout, key)) << (key.unique ? " (unique)" : "") << " | "
            << (key.unique ? "refused (error 40)" : "in record-position order") << " | "
            << (key.leaveOutEmpty ? "left out (NULL)" : "kept") << " |\n";
    }
}

// Puts each statement on a line of its own by cutting at every semicolon, one inside a quoted
// literal included. "A;;B" prints as "A;" and "B;": the empty piece is dropped and the last gets
// its semicolon.
void sqlOf(std::ostream& out, const std::string& sql) {
    out << "```sql\n";
    std::string_view rest = sql;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        const std::string_view statement = rest.substr(0, end);
        if (!statement.empty()) out << statement << ";\n";
        // The last piece has no semicolon after it. The loop must stop before remove_prefix,
        // because npos + 1 wraps to 0 and would leave the same text to be read for ever.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    out << "```\n";
}

// The one source of the text for all three modes: printing, checking and writing. The summary
// table and the sections below it walk the same list, so their order agrees.
std::string writtenPart() {
    std::ostringstream out;
    out << "| Layout | Prefix | Record bytes | Fields | Keys | Tables |\n|---|---|---:|---:|---:|---|\n";
    for (const FileLayout* layout : data::allLayouts())
        out << "| " << data::layoutName(*layout) << " | " << code(layout->prefix) << " | " << layout->recordLength
            << " | " << layout->fields.size() << " | " << layout->keys.size() << " | "
            << code(files::schema::recordsTable(*layout)) << ", " << code(files::schema::holdsTable(*layout)) << " in "
            << layout->fileName << " |\n";
    for (const FileLayout* layout : data::allLayouts()) {
        out << "\n### " << data::layoutName(*layout) << "\n\n";
        // host is null for a layout with a file of its own. A companion gets this note and,
        // further down, the SQL for its record tables instead of the full set.
        if (layout->host)
            out << "Companion of " << layout->host->fileName << ": its records lie in tables of their own inside "
                << layout->fileName << ", under the host file's key.\n\n";
        fieldTable(out, *layout);
        out << "\n";
        keyTable(out, *layout);
        out << "\nThe meta row " << code(files::schema::metaName(*layout, "keys")) << " holds:\n\n```\n"
            << files::schema::keyDeclarations(*layout) << "\n```\n\n";
        sqlOf(out,
              layout->host ? files::schema::createRecordTablesSql(*layout) : files::schema::createTablesSql(*layout));
    }
    return out.str();
}

// For a marked document, before, part and after joined give back the whole file: before ends after
// the line of the opening mark, after begins with the closing mark. Without usable marks, before
// holds all the text and marked stays false.
struct Document {
    std::string before, part, after;
    bool marked = false;
};

Document read(const std::string& path) {
    // Binary mode leaves line ends untouched, so the comparison in check() and the text that
    // write() puts back work on the file's own bytes.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    Document d;
    const auto begin = all.find(BEGIN_MARK);
    const auto end = all.find(END_MARK);
    // A file that cannot be opened ends here too, and its callers report it as missing marks. So
    // does a closing mark that comes before the opening one.
    if (!in || begin == std::string::npos || end == std::string::npos || end < begin) {
        d.before = all;
        return d;
    }
    const auto partStart = begin + BEGIN_MARK.size() + 1;  // after the mark's line end
    d.marked = true;
    d.before = all.substr(0, partStart);
    d.part = all.substr(partStart, end - partStart);
    d.after = all.substr(end);
    return d;
}

int check(const std::string& path) {
    const Document d = read(path);
    if (!d.marked) {
        std::cerr << path << ": the marks of the written part are missing\n";
        return 1;
    }
    // The line feeds around the part must be the same as those write() puts there, or a document
    // just written would fail its own check.
    const std::string want = "\n" + writtenPart() + "\n";
    if (d.part == want) return 0;
    std::istringstream have(d.part), should(want);
    std::string a, b;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(have, a));
        const bool moreB = static_cast<bool>(std::getline(should, b));
        if (!moreA && !moreB) break;
        if (a != b || moreA != moreB) {
            std::cerr << path << " does not match the layouts of data/; run `make doc`.\n"
                      << "First difference, line " << line
                      << " of the written part:\n  document: " << (moreA ? a : "(ends)")
                      << "\n  layouts:  " << (moreB ? b : "(ends)") << "\n";
            break;
        }
    }
    return 1;
}

int write(const std::string& path) {
    const Document d = read(path);
    if (!d.marked) {
        std::cerr << path << ": the marks of the written part are missing\n";
        return 1;
    }
    // Opening with trunc empties the file, so this has to come after read() has taken the whole
    // document into memory and the marks have been found.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << d.before << "\n" << writtenPart() << "\n" << d.after;
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments there is no argv[1] to read, so mode stays empty.
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc == 1) {
        std::cout << writtenPart();
        return 0;
    }
    if (argc == 3 && mode == "--check") return check(argv[2]);
    if (argc == 3 && mode == "--write") return write(argv[2]);
    std::cerr << "usage: zor_format_tables [--check FILE | --write FILE]\n";
    // Status 2 marks a wrong call, apart from the 1 that check() and write() return for a document
    // that differs, lacks its marks or cannot be written.
    return 2;
}
