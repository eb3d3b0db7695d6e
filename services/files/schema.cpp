/*
 * Builds, as strings only, the names and CREATE statements of a layout's tables and indexes and
 * the text that describes its keys. The small name functions feed the CREATE statements, and
 * SqliteEngine builds its queries from the same functions, so a name has one source. Names go into
 * the SQL unquoted, which is why requireValidNames() has to pass before a layout's SQL is used.
 */
#include "services/files/schema.hpp"

#include <stdexcept>

#include "services/files/key_value.hpp"

namespace zor::files::schema {
namespace {

// These words end up in keyDeclarations(), so another word for a type changes the declaration text
// of each layout with such a key.
const char* typeName(FieldType type) {
    switch (type) {
    case FieldType::Short: return "short";
    case FieldType::Long: return "long";
    case FieldType::Byte: return "byte";
    case FieldType::Date: return "date";
    case FieldType::Decimal: return "decimal";
    case FieldType::Text: return "text";
    }
    return "?";
}

bool plainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

namespace {
std::string companionPart(const FileLayout& layout) {
    return layout.host ? std::string(layout.prefix) + "_" : std::string();
}
}  // namespace

std::string recordsTable(const FileLayout& layout) { return companionPart(layout) + "records"; }
std::string holdsTable(const FileLayout& layout) { return companionPart(layout) + "holds"; }
std::string quarantineTable(const FileLayout& layout) { return companionPart(layout) + "quarantine"; }
// SqliteEngine::open() relies on the dot: it reads only names without one as the file's own.
// plainName() keeps a dot out of the prefix.
std::string metaName(const FileLayout& layout, std::string_view name) {
    return layout.host ? std::string(layout.prefix) + "." + std::string(name) : std::string(name);
}
std::string keyColumn(const KeyDesc& key) { return "k_" + std::string(key.name); }
std::string indexName(const FileLayout& layout, const KeyDesc& key) {
    return "ix_" + companionPart(layout) + std::string(key.name);
}

// SqliteEngine::probeIndexes() compares this text with the one SQLite keeps in sqlite_master, so
// even a changed space here makes existing files answer KEYS_MUST_BE_REBUILT.
std::string createIndexSql(const FileLayout& layout, const KeyDesc& key) {
    std::string sql = key.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += indexName(layout, key) + " ON " + recordsTable(layout) + "(" + keyColumn(key) + ")";
    if (key.leaveOutEmpty) sql += " WHERE " + keyColumn(key) + " IS NOT NULL";
    return sql;
}

std::string createRecordTablesSql(const FileLayout& layout) {
    std::string sql = "CREATE TABLE " + holdsTable(layout) +
                      "(pos INTEGER PRIMARY KEY, station TEXT NOT NULL, stamp REAL NOT NULL, placeholder BLOB);"
                      "CREATE TABLE " +
                      recordsTable(layout) + "(pos INTEGER PRIMARY KEY AUTOINCREMENT, body BLOB NOT NULL";
    // Text keys get BLOB columns, which SQLite compares byte by byte with no collation.
    for (const KeyDesc& key : layout.keys)
        sql += ", " + keyColumn(key) + (isTextField(layout.fields[key.field].type) ? " BLOB" : " INTEGER");
    sql += ");";
    for (const KeyDesc& key : layout.keys) sql += createIndexSql(layout, key) + ";";
    return sql;
}

std::string createTablesSql(const FileLayout& layout) {
    std::string sql = "CREATE TABLE meta(name TEXT PRIMARY KEY, value);" + createRecordTablesSql(layout);
    for (const FileLayout* companion : layout.companions) sql += createRecordTablesSql(*companion);
    return sql;
}

std::string createQuarantineSql(const FileLayout& layout) {
    return "CREATE TABLE IF NOT EXISTS " + quarantineTable(layout) +
           "(pos INTEGER PRIMARY KEY, body BLOB NOT NULL, moved REAL NOT NULL)";
}

// One entry per key, joined by semicolons. A unique key "id" on a long field "number" at offset 4,
// 8 bytes long, that keeps empty values gives "id number long 4 8 unique listed". A text key adds
// the folding, so a change of folding shows too.
std::string keyDeclarations(const FileLayout& layout) {
    std::string text;
    for (const KeyDesc& key : layout.keys) {
        const FieldDesc& f = layout.fields[key.field];
        if (!text.empty()) text += ";";
        text += std::string(key.name) + " " + std::string(f.name) + " " + typeName(f.type) + " " +
                std::to_string(f.offset) + " " + std::to_string(f.size) + (key.unique ? " unique" : " dup") +
                (key.leaveOutEmpty ? " leave-out" : " listed");
        if (isTextField(f.type)) text += std::string(" ") + TEXT_KEY_FOLDING;
    }
    return text;
}

void requireValidNames(const FileLayout& layout) {
    if (!plainName(layout.prefix)) throw std::logic_error("bad prefix in " + std::string(layout.fileName));
    for (const FileLayout* companion : layout.companions)
        if (companion->host != &layout || companion->fileName != layout.fileName)
            throw std::logic_error("companion " + std::string(companion->prefix) + " is not declared for " +
                                   std::string(layout.fileName));
    // The field index is checked because createRecordTablesSql() and keyDeclarations() index
    // layout.fields with it directly.
    for (const KeyDesc& key : layout.keys)
        if (!plainName(key.name) || key.field >= layout.fields.size())
            throw std::logic_error("bad key declaration in " + std::string(layout.fileName));
}

}  // namespace zor::files::schema
