/*
 * Moves records between a data file and CSV by way of the file's single record buffer: the field
 * conversions read or fill the same bytes that the file object stores. exportCsv walks the records
 * and writes a row for each sound one. importCsv goes through the CSV twice with a new RowSource
 * each time, first collecting problems and then converting the rows again and adding them through
 * BulkAdd. The second pass is reached only when the first found nothing to refuse.
 */
#include "admin/csv_transfer.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <unordered_set>

#include "admin/admin_file.hpp"
#include "admin/bulk_add.hpp"
#include "admin/csv.hpp"
#include "admin/field_text.hpp"
#include "data/all_files.hpp"
#include "services/files/key_value.hpp"

namespace zor::admin {
namespace {

std::string fileProblem(const files::DataFile& file) {
    return data::layoutName(file.layout()) + ": " + file.errorText();
}

std::string upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and bytes above 127 are negative
    // where char is signed.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Which field each column fills (-1 for none), from the header row.
std::vector<int> columnsOf(const files::FileLayout& layout, const std::vector<std::string>& header,
                           std::vector<ImportProblem>& problems) {
    std::vector<int> columns;
    std::vector<bool> seen(layout.fields.size(), false);
    for (const auto& name : header) {
        const std::string wanted = upper(name);
        auto it = std::find_if(layout.fields.begin(), layout.fields.end(),
                               [&](const files::FieldDesc& f) { return f.name == wanted; });
        if (it == layout.fields.end()) {
            problems.push_back({1, name, "not a field of " + std::string(layout.fileName)});
            // An unknown name still takes its place in the list, because the cells of a row are
            // matched with the columns by position.
            columns.push_back(-1);
            continue;
        }
        auto index = static_cast<std::size_t>(it - layout.fields.begin());
        // With two columns for one field, the later one would overwrite the earlier in every row.
        if (seen[index]) problems.push_back({1, name, "named twice"});
        seen[index] = true;
        columns.push_back(static_cast<int>(index));
    }
    return columns;
}

// Reads the CSV row by row into record images.
class RowSource {
public:
    // The reader keeps a reference to in_, so in_ has to stay declared before reader_. Binary mode
    // hands the line ends to the reader unchanged.
    RowSource(files::DataFile& file, const std::filesystem::path& csv)
        : file_(file), layout_(file.layout()), in_(csv, std::ios::binary), reader_(in_) {}

    bool opened() const { return static_cast<bool>(in_); }
    const std::string& error() const { return reader_.error(); }
    std::size_t line() const { return reader_.line(); }

    // Has to be called once before next, which compares each row with the columns found here.
    bool header(std::vector<ImportProblem>& problems) {
        if (!reader_.next(cells_)) return false;
        columns_ = columnsOf(layout_, cells_, problems);
        return true;
    }

    // The next row into the file's buffer (cleared first); its problems are appended.
    bool next(std::vector<ImportProblem>& problems) {
        // The result tells whether a row was read, not whether it was good: a caller has to see if
        // problems has grown.
        if (!reader_.next(cells_)) return false;
        // Fields that no column names keep their cleared value instead of that of the row before.
        file_.clear();
        unsigned char* image = file_.buffer();
        if (cells_.size() != columns_.size()) {
            problems.push_back({line(), "",
                                "has " + std::to_string(cells_.size()) + " values, the header names " +
                                    std::to_string(columns_.size())});
            // Nothing is converted, since with a cell missing or added there is no telling which
            // value belongs to which field.
            return true;
        }
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            // The header has already reported this column, so it is not reported again for each
            // row.
            if (columns_[i] < 0) continue;
            const auto& field = layout_.fields[static_cast<std::size_t>(columns_[i])];
            if (auto reason = textToField(field, cells_[i], image); !reason.empty())
                problems.push_back({line(), std::string(field.name), reason});
        }
        return true;
    }

private:
    files::DataFile& file_;
    const files::FileLayout& layout_;
    std::ifstream in_;
    CsvReader reader_;
    std::vector<std::string> cells_;
    std::vector<int> columns_;
};

}  // namespace

ExportResult exportCsv(files::FileEnv& env, const files::FileLayout& layout, std::ostream& out) {
    ExportResult result;
    AdminFile opened(env, layout);
    if (auto problem = opened.open(); !problem.empty()) return {data::layoutName(layout) + ": " + problem, {}};
    files::DataFile& file = opened.file();
    const unsigned char* image = opened.image();
    std::vector<std::string> cells;
    for (const auto& f : layout.fields) cells.emplace_back(f.name);
    writeCsvRow(out, cells);
    file.set(files::RECORD_ORDER);
    for (;;) {
        file.next();
        if (file.error() == files::RECORD_NOT_FOUND) break;
        // Comes before the general error test, which would otherwise end the export at the first
        // damaged record.
        if (file.error() == files::DAMAGED_RECORD) {
            result.damaged.push_back(file.pointer());
            continue;
        }
        if (file.error()) {
            result.error = fileProblem(file);
            return result;
        }
        cells.clear();
        for (const auto& f : layout.fields) cells.push_back(fieldToText(f, image));
        writeCsvRow(out, cells);
    }
    // Flushed here so that a full disk shows in the stream's state while it can still be reported.
    out.flush();
    if (!out) result.error = "the CSV could not be written";
    return result;
}

ImportResult importCsv(files::FileEnv& env, const files::FileLayout& layout, const std::filesystem::path& csv) {
    ImportResult result;
    AdminFile opened(env, layout);
    if (auto problem = opened.open(); !problem.empty()) {
        result.error = data::layoutName(layout) + ": " + problem;
        return result;
    }
    files::DataFile& file = opened.file();
    const unsigned char* image = opened.image();

    // First pass: every row must convert, and no unique key may clash with the file or
    // with an earlier row.
    {
        // Ends with the enclosing block, so the CSV is closed before the second pass opens it
        // again.
        RowSource rows(file, csv);
        if (!rows.opened()) {
            result.error = csv.string() + ": cannot be read";
            return result;
        }
        if (!rows.header(result.problems)) {
            result.error = rows.error().empty() ? csv.string() + ": no header row" : csv.string() + ": " + rows.error();
            return result;
        }
        // In a file without records only the CSV's own rows can clash, which saves a lookup for
        // each row and key.
        const bool startedEmpty = file.records() == 0;
        // One set for each key of the layout, by index; those of keys that are not unique stay
        // empty.
        std::vector<std::unordered_set<std::string>> seen(layout.keys.size());
        files::KeyValue value;
        for (;;) {
            const auto before = result.problems.size();
            if (!rows.next(result.problems)) break;
            // The image of a faulty row may be incomplete, so its keys are neither tested nor
            // remembered.
            if (result.problems.size() != before) continue;
            for (std::size_t k = 0; k < layout.keys.size(); ++k) {
                const auto& key = layout.keys[k];
                const auto& field = layout.fields[key.field];
                if (!key.unique) continue;
                files::keyValueOf(field, key, image, value);
                // Null values do not count as duplicates of each other.
                if (value.null) continue;
                // insert gives false for a value already there. Numbers are kept as decimal text:
                // when two rows have 17, the second finds "17" and is the one reported.
                bool clash = !seen[k].insert(value.text ? value.bytes : std::to_string(value.number)).second;
                if (!clash && !startedEmpty) {
                    // Looks for the key of the record now in the buffer, so this has to happen
                    // before the next row is read.
                    clash = file.duplicate(static_cast<int>(k));
                    if (file.error()) {
                        result.error = fileProblem(file);
                        return result;
                    }
                }
                if (clash)
                    result.problems.push_back(
                        {rows.line(), std::string(field.name), "duplicate unique key " + std::string(key.name)});
            }
        }
        // The loop also ends at a malformed row, so the end of the CSV is certain only when there
        // is no error.
        if (!rows.error().empty()) {
            result.error = csv.string() + ": " + rows.error();
            return result;
        }
    }
    if (!result.problems.empty()) return result;

    // Second pass: the same rows, now known good, added in one go.
    RowSource rows(file, csv);
    // Stays empty as long as the CSV reads as it did in the first pass; an entry means that its
    // content is no longer the same.
    std::vector<ImportProblem> none;
    rows.header(none);
    BulkAdd bulk(file);
    while (rows.next(none)) {
        if (!none.empty() || !bulk.add()) {
            bulk.abandon();
            result.error = none.empty() ? fileProblem(file) : csv.string() + " changed while it was imported";
            return result;
        }
        ++result.added;
    }
    // The bulk change is still open at this point, so the rows added so far can be dropped.
    if (!rows.error().empty()) {
        bulk.abandon();
        result.error = csv.string() + ": " + rows.error();
        return result;
    }
    if (!bulk.commit()) {
        result.error = fileProblem(file);
        return result;
    }
    return result;
}

}  // namespace zor::admin
