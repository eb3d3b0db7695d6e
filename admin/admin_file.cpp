/*
 * Builds the DataFile for one layout over a record buffer kept here, with a second pair for the
 * host when the layout has one, and opens them in that order.
 */
#include "admin/admin_file.hpp"

namespace zor::admin {

AdminFile::AdminFile(files::FileEnv& env, const files::FileLayout& layout) : image_(layout.recordLength) {
    if (layout.host) {
        // Sized before its data() is handed out, because a later resize could move the bytes that
        // the DataFile works on.
        hostImage_.resize(layout.host->recordLength);
        host_ = std::make_unique<files::DataFile>(env, *layout.host, hostImage_.data());
        file_ = std::make_unique<files::DataFile>(*host_, layout, image_.data());
    } else {
        file_ = std::make_unique<files::DataFile>(env, layout, image_.data());
    }
}

std::string AdminFile::open() {
    if (host_) {
        host_->open();
        if (host_->error()) return std::string(host_->layout().fileName) + ": " + host_->errorText();
    }
    file_->open();
    if (file_->error()) return file_->errorText();
    return "";
}

}  // namespace zor::admin
