// Any bytes as a CSV file to import: the reader takes them apart into rows or says why it
// cannot; a row written out again reads back as the same cells; and every cell a field
// takes comes back out as a text that stores the same bytes again, so an export of what was
// imported imports unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "admin/csv.hpp"
#include "admin/field_text.hpp"
#include "data/all_files.hpp"

namespace {

using namespace zor;

[[noreturn]] void fault(const char* what, const files::FieldDesc& field, const std::string& cell,
                        const std::string& text) {
    std::fprintf(stderr, "fault: %s: field %.*s, cell \"%s\", read back as \"%s\"\n", what,
                 static_cast<int>(field.name.size()), field.name.data(), cell.c_str(), text.c_str());
    std::abort();
}

void checkCell(const files::FieldDesc& field, const std::string& cell, std::vector<unsigned char>& record,
               std::vector<unsigned char>& again) {
    if (!admin::textToField(field, cell, record.data()).empty()) return;
    const std::string text = admin::fieldToText(field, record.data());
    again = record;
    std::memset(again.data() + field.offset, 0x5A, field.size);
    if (const std::string reason = admin::textToField(field, text, again.data()); !reason.empty())
        fault(("the text read back is refused: " + reason).c_str(), field, cell, text);
    if (std::memcmp(again.data() + field.offset, record.data() + field.offset, field.size) != 0)
        fault("the text read back stores other bytes", field, cell, text);
}

// After a first row: a byte order mark that opens a file is dropped by design, and an
// export, whose texts are code page 437, never writes one.
void checkRewritten(const std::vector<std::string>& cells) {
    std::ostringstream out;
    out << "first\n";
    admin::writeCsvRow(out, cells);
    std::istringstream in(out.str());
    admin::CsvReader reader(in);
    std::vector<std::string> back;
    if (!reader.next(back) || !reader.next(back) || back != cells) {
        std::fprintf(stderr, "fault: a row written out reads back otherwise: %s\n", out.str().c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const files::FileLayout& layout = *data::ALL_FILES[data[0] % data::ALL_FILES.size()].layout;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    admin::CsvReader reader(in);
    std::vector<unsigned char> record(layout.recordLength, ' '), again;
    std::vector<std::string> cells;
    std::size_t lastLine = 0;
    while (reader.next(cells)) {
        if (reader.line() <= lastLine) std::abort();  // rows come in the order of their lines
        lastLine = reader.line();
        checkRewritten(cells);
        // Cells fill the fields in layout order, as a header naming every field would.
        for (std::size_t i = 0; i < cells.size(); ++i)
            checkCell(layout.fields[i % layout.fields.size()], cells[i], record, again);
    }
    // Whatever the record holds now, every field reads as a text.
    for (const auto& field : layout.fields) (void)admin::fieldToText(field, record.data());
    return 0;
}
