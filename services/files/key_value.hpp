#pragma once
// A key's value as its column stores it: integers as integers, text upper-cased (the letters
// code page 437 has capitals for, blanks kept) and compared as bytes, or nothing for a value
// the key leaves out.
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

// A copy into storage the value had before, as a walk moves its cursor: a number's value (no
// bytes) copies without a call into the string's assignment.
inline void copyKeyValue(KeyValue& to, const KeyValue& from) {
    to.null = from.null;
    to.text = from.text;
    to.number = from.number;
    if (from.bytes.empty()) to.bytes.clear();
    else to.bytes = from.bytes;
}

bool isTextField(FieldType type);

// How text key columns are made, as the stored key declarations name it. A file whose
// declarations name another way (or none: ASCII letters only) has columns that sort
// otherwise, so it must have its keys rebuilt.
inline constexpr const char* TEXT_KEY_FOLDING = "cp437-upper";

// The value of a key taken from a record image. forPosition keeps an empty value (a cursor
// may be set at blanks or 0) where the stored column leaves it out.
void keyValueOf(const FieldDesc& field, const KeyDesc& key, const unsigned char* record, KeyValue& out,
                bool forPosition = false);
// Whether the record image holds `value` as the key's value, as keyValueOf would take it:
// a look at the field's bytes, made for every record a walk reads, without making the value.
bool recordHoldsKeyValue(const FieldDesc& field, const KeyDesc& key, const unsigned char* record,
                         const KeyValue& value);
void bindKeyValue(Stmt& stmt, int index, const KeyValue& value);
void readKeyValue(const Stmt& stmt, int column, bool text, KeyValue& out);
// Ordering of two non-null values of one key.
int compareKeyValues(const KeyValue& a, const KeyValue& b);
// Two values of one key are the same value (both left out, or equal).
inline bool sameKeyValue(const KeyValue& a, const KeyValue& b) {
    return a.null == b.null && (a.null || compareKeyValues(a, b) == 0);
}

}  // namespace zor::files
