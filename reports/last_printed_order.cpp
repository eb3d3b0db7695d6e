#include "reports/last_printed_order.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

namespace zor::reports {

void LastPrintedOrder::check() const {
    if (orders_.error() != files::OK)
        throw std::runtime_error(std::string(orders_.layout().fileName) + ": " + orders_.errorText());
}

void LastPrintedOrder::remember() { printed_ = orders_.pointer(); }

void LastPrintedOrder::refill() {
    stoppedAt_ = orders_.pointer();
    const auto* buffer = orders_.buffer();
    stopped_.assign(buffer, buffer + orders_.layout().recordLength);
    orders_.getAt(printed_);
    // Gone meanwhile (the orders have an outside writer): the footer shows no order field.
    if (orders_.error() == files::RECORD_NOT_FOUND) return;
    check();
}

void LastPrintedOrder::readStoppedAgain() {
    orders_.skip(-1);
    check();
    orders_.next();
    if (orders_.error() == files::OK && orders_.pointer() == stoppedAt_) return;
    if (orders_.error() != files::RECORD_NOT_FOUND) check();
    // The order was taken away meanwhile: keep the copy that was read and filtered, and go on
    // in key order after it.
    std::memcpy(orders_.buffer(), stopped_.data(), stopped_.size());
    orders_.setAt(key_, stoppedAt_ + 1);
    check();
}

}  // namespace zor::reports
