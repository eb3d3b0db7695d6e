#pragma once
// A key's value as its column stores it: integers as integers, text upper-cased (ASCII
// letters only, blanks kept) and compared as bytes, or nothing for a value the key leaves out.
#include <cstdint>
#include <string>

#include "services/files/layout.hpp"

namespace zor::files {

class Stmt;

struct KeyValue {
    bool null = false;
    bool text = false;
    std::int64_t number = 0;
    std::string bytes;

    friend bool operator==(const KeyValue&, const KeyValue&) = default;
};

bool isTextField(FieldType type);

// The value of a key taken from a record image. forPosition keeps an empty value (a cursor
// may be set at blanks or 0) where the stored column leaves it out.
void keyValueOf(const FieldDesc& field, const KeyDesc& key, const unsigned char* record, KeyValue& out,
                bool forPosition = false);
void bindKeyValue(Stmt& stmt, int index, const KeyValue& value);
void readKeyValue(const Stmt& stmt, int column, bool text, KeyValue& out);
// Ordering of two non-null values of one key.
int compareKeyValues(const KeyValue& a, const KeyValue& b);

}  // namespace zor::files
