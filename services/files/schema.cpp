#include "services/files/schema.hpp"

#include <stdexcept>

#include "services/files/key_value.hpp"

namespace zor::files::schema {
namespace {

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

std::string keyColumn(const KeyDesc& key) { return "k_" + std::string(key.name); }
std::string indexName(const KeyDesc& key) { return "ix_" + std::string(key.name); }

std::string createIndexSql(const FileLayout&, const KeyDesc& key) {
    std::string sql = key.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += indexName(key) + " ON records(" + keyColumn(key) + ")";
    if (key.leaveOutEmpty) sql += " WHERE " + keyColumn(key) + " IS NOT NULL";
    return sql;
}

std::string createTablesSql(const FileLayout& layout) {
    std::string sql =
        "CREATE TABLE meta(name TEXT PRIMARY KEY, value);"
        "CREATE TABLE holds(pos INTEGER PRIMARY KEY, station TEXT NOT NULL, stamp REAL NOT NULL);"
        "CREATE TABLE records(pos INTEGER PRIMARY KEY AUTOINCREMENT, body BLOB NOT NULL";
    for (const KeyDesc& key : layout.keys)
        sql += ", " + keyColumn(key) + (isTextField(layout.fields[key.field].type) ? " BLOB" : " INTEGER");
    sql += ");";
    for (const KeyDesc& key : layout.keys) sql += createIndexSql(layout, key) + ";";
    return sql;
}

std::string keyDeclarations(const FileLayout& layout) {
    std::string text;
    for (const KeyDesc& key : layout.keys) {
        const FieldDesc& f = layout.fields[key.field];
        if (!text.empty()) text += ";";
        text += std::string(key.name) + " " + std::string(f.name) + " " + typeName(f.type) + " " +
                std::to_string(f.offset) + " " + std::to_string(f.size) + (key.unique ? " unique" : " dup") +
                (key.leaveOutEmpty ? " leave-out" : " listed");
    }
    return text;
}

void requireValidNames(const FileLayout& layout) {
    for (const KeyDesc& key : layout.keys)
        if (!plainName(key.name) || key.field >= layout.fields.size())
            throw std::logic_error("bad key declaration in " + std::string(layout.fileName));
}

}  // namespace zor::files::schema
