/*
 * Ties a report value to its mask and zero style.
 */
#include "reports/printed_amount.hpp"

namespace zor::reports {

PrintedAmount::PrintedAmount(std::string_view mask, Zero zero) : mask_(mask), zero_(zero) {}

}  // namespace zor::reports
