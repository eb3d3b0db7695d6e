/*
 * Builds names and SQL text for the tables of a file layout; nothing here runs a statement. A part
 * name from the schema helpers goes through tableName(), then table(), which quotes it and puts
 * the schema in front, and the CREATE builders join the result with column names and types. Each
 * builder leaves off the final semicolon, so its caller can chain statements.
 */
#include "services/files/pg_layout.hpp"

#include "services/files/key_value.hpp"
#include "services/files/pg_handle.hpp"
#include "services/files/schema.hpp"

namespace zor::files::pg_layout {

std::string tableName(const FileLayout& layout, std::string_view part) {
    return std::string(layout.fileName) + ":" + std::string(part);
}

// Schema and name are quoted apart: quoted as one, the dot would become part of a single
// identifier, while a dot or colon inside the file name has to stay within its own quotes.
std::string table(const Storage& s, const FileLayout& layout, std::string_view part) {
    return pg::Connection::quoteName(s.schema) + "." + pg::Connection::quoteName(tableName(layout, part));
}

std::string createIndexSql(const Storage& s, const FileLayout& layout, const KeyDesc& key) {
    const std::string c = schema::keyColumn(key);
    // A key with duplicates is ordered by value, then position: its index holds both.
    std::string sql = key.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    // The index name carries no schema, which PostgreSQL refuses here: an index goes to the schema
    // of its table.
    sql += pg::Connection::quoteName(tableName(layout, schema::indexName(layout, key))) + " ON " +
           table(s, layout, schema::recordsTable(layout)) + "(" + c + (key.unique ? "" : ", pos") + ")";
    // Rows whose key is NULL stay out of the index, so a query can use it only when its condition
    // rules NULL out.
    if (key.leaveOutEmpty) sql += " WHERE " + c + " IS NOT NULL";
    return sql;
}

// The leading space is part of the result, as it is appended straight to the column name.
std::string keyColumnType(const FileLayout& layout, const KeyDesc& key) {
    // Text keys as bytes, so that they sort bytewise whatever the database's collation.
    return isTextField(layout.fields[key.field].type) ? " bytea" : " bigint";
}

std::string createHoldsSql(const Storage& s, const FileLayout& layout) {
    return "CREATE TABLE " + table(s, layout, schema::holdsTable(layout)) +
           "(pos bigint PRIMARY KEY, station text NOT NULL, stamp double precision NOT NULL, placeholder bytea)";
}

// Gives two statements in one string, so it needs a call that accepts several at once; a prepared
// statement does not.
std::string createRecordTablesSql(const Storage& s, const FileLayout& layout) {
    std::string sql = createHoldsSql(s, layout) + ";CREATE TABLE " + table(s, layout, schema::recordsTable(layout)) +
                      "(pos bigint PRIMARY KEY, body bytea NOT NULL";
    // Key columns have no NOT NULL, so a record can be stored without a value for a key.
    for (const KeyDesc& key : layout.keys) sql += ", " + schema::keyColumn(key) + keyColumnType(layout, key);
    return sql + ")";
}

}  // namespace zor::files::pg_layout
