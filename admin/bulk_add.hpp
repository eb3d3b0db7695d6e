#pragma once
// Adds many records to one file as one change: either all of them are in the file after
// commit(), or none are.
#include "services/files/data_file.hpp"

namespace zor::admin {

class BulkAdd {
public:
    explicit BulkAdd(files::DataFile& file);
    ~BulkAdd();  // abandons what was not committed
    BulkAdd(const BulkAdd&) = delete;
    BulkAdd& operator=(const BulkAdd&) = delete;

    bool add();  // the file's buffer as a new record; false with the file's error set
    bool commit();
    void abandon();

private:
    files::DataFile& file_;
    bool open_ = false;
};

}  // namespace zor::admin
