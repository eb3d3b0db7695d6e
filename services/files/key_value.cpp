/*
 * Converts between record images, key values and SQLite columns. keyValueOf makes the value that
 * bindKeyValue stores and readKeyValue gets back; recordHoldsKeyValue applies the same folding and
 * the same rule for empty values directly to the record's bytes. A change to either rule in one
 * must be made in the other, or stored keys stop matching their records.
 */
#include "services/files/key_value.hpp"

#include <algorithm>
#include <cstring>

#include "services/files/field_image.hpp"
#include "services/files/sqlite_handle.hpp"
#include "services/values/cp437.hpp"

namespace zor::files {

bool isTextField(FieldType type) { return type == FieldType::Text; }

void keyValueOf(const FieldDesc& field, const KeyDesc& key, const unsigned char* record, KeyValue& out,
                bool forPosition) {
    const unsigned char* at = record + field.offset;
    out.text = isTextField(field.type);
    out.null = false;
    if (out.text) {
        out.bytes.assign(reinterpret_cast<const char*>(at), field.size);
        bool blank = true;
        for (char& c : out.bytes) {
            c = cp437::upper(c);
            if (c != ' ') blank = false;
        }
        // Sixteen blanks in a key that leaves out empties give null, but with forPosition they
        // stay a value to seek from. The bytes are filled either way.
        out.null = blank && key.leaveOutEmpty && !forPosition;
    } else {
        out.bytes.clear();
        out.number = numberOf(field, at);
        out.null = out.number == 0 && key.leaveOutEmpty && !forPosition;
    }
}

bool recordHoldsKeyValue(const FieldDesc& field, const KeyDesc& key, const unsigned char* record,
                         const KeyValue& value) {
    const unsigned char* at = record + field.offset;
    if (!isTextField(field.type)) {
        const std::int64_t number = numberOf(field, at);
        return number == value.number && (number == 0 && key.leaveOutEmpty) == value.null;
    }
    // Text compares as bytes whatever the value says it is, as compareKeyValues does.
    if (value.bytes.size() != field.size) return false;
    bool blank = true;
    for (std::size_t i = 0; i < field.size; ++i) {
        const char c = cp437::upper(static_cast<char>(at[i]));
        if (c != value.bytes[i]) return false;
        if (c != ' ') blank = false;
    }
    // A value of blanks made for a position is not null, so it does not match a blank record that
    // the key leaves out.
    return (blank && key.leaveOutEmpty) == value.null;
}

void bindKeyValue(Stmt& stmt, int index, const KeyValue& value) {
    // Null is tested first because a left-out text value still carries its blanks, which would
    // otherwise be stored.
    if (value.null) stmt.bindNull(index);
    else if (value.text)
        stmt.bindBlob(index, {reinterpret_cast<const unsigned char*>(value.bytes.data()), value.bytes.size()});
    else stmt.bindInt(index, value.number);
}

// Called for every row a walk reads: the column's type is asked only of a value that could be
// NULL (no bytes, or 0).
void readKeyValue(const Stmt& stmt, int column, bool text, KeyValue& out) {
    out.text = text;
    if (text) {
        auto blob = stmt.columnBlob(column);
        out.null = blob.empty() && stmt.isNull(column);
        if (out.null) return;
        out.bytes.assign(reinterpret_cast<const char*>(blob.data()), blob.size());
    } else {
        const std::int64_t number = stmt.columnInt(column);
        out.null = number == 0 && stmt.isNull(column);
        if (out.null) return;
        out.bytes.clear();  // a reused value may still hold the text of another key
        out.number = number;
    }
}

// The kind is taken from a alone, so both values must belong to one key. "AB" sorts before "ABC":
// the two shared bytes are equal and the shorter length decides. Numbers are compared, not
// subtracted, which could overflow.
int compareKeyValues(const KeyValue& a, const KeyValue& b) {
    if (!a.text) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    const std::size_t n = std::min(a.bytes.size(), b.bytes.size());
    const int c = n ? std::memcmp(a.bytes.data(), b.bytes.data(), n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    return a.bytes.size() < b.bytes.size() ? -1 : (a.bytes.size() > b.bytes.size() ? 1 : 0);
}

}  // namespace zor::files
