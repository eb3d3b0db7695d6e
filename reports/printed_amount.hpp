#pragma once
// A working value of a report that is kept as it prints in its mask: every assignment rounds
// it to the mask's decimals, so totals add exactly the amounts the report shows. A value too
// large for its mask prints as asterisks but keeps its amount (and its sign), so no total
// loses it.
#include <string_view>

#include "reports/bands.hpp"
#include "services/values/decimal.hpp"
#include "services/values/masks.hpp"

namespace zor::reports {

class PrintedAmount {
public:
    explicit PrintedAmount(std::string_view mask, Zero zero = Zero::Shown);

    PrintedAmount& operator=(const Decimal& value) {
        value_ = value.rounded(mask_.decPlaces());
        return *this;
    }
    PrintedAmount& operator+=(const Decimal& value) { return *this = value_ + value; }
    operator Decimal() const { return value_; }  // NOLINT: takes part in arithmetic by its printed value

    // The value printed through its own mask at a place of a band.
    Field at(int line, int column) const { return number(line, column, *this, mask_, zero_); }

private:
    masks::Mask mask_;
    Zero zero_;
    Decimal value_{};
};

}  // namespace zor::reports
