#include "reports/record_source.hpp"

#include <stdexcept>
#include <string>

namespace zor::reports {

void KeyOrder::check() const {
    if (file_.error() != files::OK)
        throw std::runtime_error(std::string(file_.layout().fileName) + ": " + file_.errorText());
}

void KeyOrder::clearToLowest() { file_.clear(files::Clear::Lowest); }

void KeyOrder::start() {
    file_.setForScan(key_);
    damaged_ = 0;
    check();
}

bool KeyOrder::atEnd() {
    bool end = file_.eof();
    check();
    return end;
}

bool KeyOrder::readNext() {
    file_.next();
    while (file_.error() == files::DAMAGED_RECORD) {
        ++damaged_;
        if (file_.eof()) return false;
        file_.next();
    }
    // Another station may take away the last record between the test for the end and the read.
    if (file_.error() == files::RECORD_NOT_FOUND) return false;
    check();
    return true;
}

}  // namespace zor::reports
