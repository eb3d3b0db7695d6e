#pragma once
// The tables of a data file in a PostgreSQL schema: "FILE.DAT:records", "FILE.DAT:meta",
// "FILE.DAT:ORX_records" and so on, each name quoted, with the schema.
#include <string>
#include <string_view>

#include "services/files/layout.hpp"
#include "services/files/storage.hpp"

namespace zor::files::pg_layout {

std::string tableName(const FileLayout& layout, std::string_view part);
std::string table(const Storage& s, const FileLayout& layout, std::string_view part);
std::string createIndexSql(const Storage& s, const FileLayout& layout, const KeyDesc& key);
std::string keyColumnType(const FileLayout& layout, const KeyDesc& key);
std::string createHoldsSql(const Storage& s, const FileLayout& layout);
// The holds and records tables of one layout, without the indexes of its keys.
std::string createRecordTablesSql(const Storage& s, const FileLayout& layout);

}  // namespace zor::files::pg_layout
