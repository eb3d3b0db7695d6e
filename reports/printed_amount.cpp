#include "reports/printed_amount.hpp"

namespace zor::reports {

PrintedAmount::PrintedAmount(std::string mask, Zero zero)
    : mask_(std::move(mask)), zero_(zero), places_(decimalsOf(mask_)) {}

int PrintedAmount::decimalsOf(const std::string& mask) {
    auto point = mask.find('.');
    if (point == std::string::npos) return 0;
    int places = 0;
    for (auto i = point + 1; i < mask.size(); ++i)
        if (mask[i] == '#' || mask[i] == '0') ++places;
    return places;
}

PrintedAmount& PrintedAmount::operator=(const Decimal& value) {
    value_ = value.rounded(places_);
    return *this;
}

}  // namespace zor::reports
