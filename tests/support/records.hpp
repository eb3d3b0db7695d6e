#pragma once
// Records added to an open file in a test, on the file layer alone (the file layer's own tests
// use them too); a failed add fails the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "services/files/data_file.hpp"

namespace zor::testing {

// Adds the record that fill() writes into the cleared buffer; the new record's position.
// Fails the test (and returns 0) when the add fails.
inline std::int32_t addRecord(files::DataFile& file, const std::function<void()>& fill) {
    file.clear();
    fill();
    file.add();
    EXPECT_EQ(file.error(), files::OK) << file.errorText();
    return file.error() == files::OK ? file.pointer() : 0;
}

// Adds many records in one transaction: fill(i) writes record i (0..count-1) into the
// cleared buffer.
inline void addRecords(files::DataFile& file, int count, const std::function<void(int)>& fill) {
    file.beginBulk();
    for (int i = 0; i < count; ++i) {
        file.clear();
        fill(i);
        file.bulkAdd();
        ASSERT_EQ(file.error(), files::OK) << file.errorText();
    }
    file.commitBulk();
    ASSERT_EQ(file.error(), files::OK) << file.errorText();
}

}  // namespace zor::testing
