#include "reports/printed_amount.hpp"

namespace zor::reports {

PrintedAmount::PrintedAmount(std::string_view mask, Zero zero) : mask_(mask), zero_(zero) {}

PrintedAmount& PrintedAmount::operator=(const Decimal& value) {
    value_ = value.rounded(mask_.decPlaces());
    return *this;
}

}  // namespace zor::reports
