#pragma once
// The SQL shape of a data file: its tables, the column and index of every key, and the
// key declarations kept in meta to tell when the stored keys no longer match the program's.
#include <string>

#include "services/files/layout.hpp"

namespace zor::files::schema {

constexpr int FORMAT_VERSION = 1;
constexpr int APPLICATION_ID = 0x5A4F5231;  // "ZOR1" in the database header

std::string keyColumn(const KeyDesc& key);
std::string indexName(const KeyDesc& key);
std::string createIndexSql(const FileLayout& layout, const KeyDesc& key);
std::string createTablesSql(const FileLayout& layout);
std::string keyDeclarations(const FileLayout& layout);
// Stops the program: a layout whose names cannot serve as SQL names is a programming error.
void requireValidNames(const FileLayout& layout);

}  // namespace zor::files::schema
