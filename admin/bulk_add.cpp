/*
 * Ties a file's bulk change to a scope: open_ is cleared before the change is committed or
 * abandoned, so the destructor abandons only one that was not ended yet.
 */
#include "admin/bulk_add.hpp"

namespace zor::admin {

BulkAdd::BulkAdd(files::DataFile& file) : file_(file) {
    file_.beginBulk();
    open_ = file_.error() == files::OK;
}

BulkAdd::~BulkAdd() {
    if (open_) abandon();
}

bool BulkAdd::add() {
    if (!open_) return false;
    file_.bulkAdd();
    return file_.error() == files::OK;
}

bool BulkAdd::commit() {
    if (!open_) return false;
    open_ = false;
    file_.commitBulk();
    return file_.error() == files::OK;
}

void BulkAdd::abandon() {
    if (!open_) return;
    open_ = false;
    file_.abandonBulk();
}

}  // namespace zor::admin
