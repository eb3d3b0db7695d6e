#pragma once
// The SQL shape of a data file: its tables, the column and index of every key, and the
// key declarations kept in meta to tell when the stored keys no longer match the program's.
#include <string>

#include "services/files/layout.hpp"

namespace zor::files::schema {

constexpr int FORMAT_VERSION = 1;
constexpr int APPLICATION_ID = 0x5A4F5231;  // "ZOR1" in the database header

// A file's own tables are records, holds and meta; a companion's are named with its
// prefix (ORX_records, ORX_holds) and its rows of meta are "ORX.keys" and the like.
std::string recordsTable(const FileLayout& layout);
std::string holdsTable(const FileLayout& layout);
std::string metaName(const FileLayout& layout, std::string_view name);
std::string keyColumn(const KeyDesc& key);
std::string indexName(const FileLayout& layout, const KeyDesc& key);
std::string createIndexSql(const FileLayout& layout, const KeyDesc& key);
// The records and holds tables of one layout with their indexes.
std::string createRecordTablesSql(const FileLayout& layout);
// Everything a new file holds: meta and the tables of the file and of its companions.
std::string createTablesSql(const FileLayout& layout);
std::string keyDeclarations(const FileLayout& layout);
// Where a repair keeps the damaged records it takes out of the records table (made on first use).
std::string quarantineTable(const FileLayout& layout);
std::string createQuarantineSql(const FileLayout& layout);
// Stops the program: a layout whose names cannot serve as SQL names is a programming error.
void requireValidNames(const FileLayout& layout);

}  // namespace zor::files::schema
