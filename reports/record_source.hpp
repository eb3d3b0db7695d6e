#pragma once
// The records a report lists, in the order of one key of its file.
#include "services/files/data_file.hpp"

namespace zor::reports {

class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual void clearToLowest() = 0;  // the record buffer to its lowest values
    virtual void start() = 0;          // before the first record of the key's order
    virtual bool atEnd() = 0;          // no record follows
    virtual bool readNext() = 0;       // into the record buffer; false when none was left
    // Damaged records passed over since start() (they are never in the buffer).
    virtual long damagedSkipped() const { return 0; }
};

// A data file read by one of its keys. A damaged record is passed over and counted; any
// other file error than running out of records stops the program.
class KeyOrder : public RecordSource {
public:
    KeyOrder(files::DataFile& file, int key) : file_(file), key_(key) {}
    void clearToLowest() override;
    void start() override;
    bool atEnd() override;
    bool readNext() override;
    long damagedSkipped() const override { return damaged_; }

private:
    void check() const;
    files::DataFile& file_;
    int key_;
    long damaged_ = 0;
};

}  // namespace zor::reports
