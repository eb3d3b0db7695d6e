#pragma once
// RECPAY: a payment against a freight bill. The PRO number typed (or, with none typed,
// picked from the freight bills with Enter) shows the bill-to party, the total bill, what was paid and the balance;
// the amount typed is added to the amount paid under the order's hold. More than the
// balance, and a refund (a negative amount), are asked for first.
#include "station/station.hpp"

namespace zor::billing {

void RECPAY(station::Station& st);

inline constexpr const char* OVERPAYMENT_TEXT = "MORE THAN THE BALANCE - RECORD IT? Y/N";
inline constexpr const char* REFUND_TEXT = "A REFUND - RECORD IT? Y/N";
inline constexpr const char* NO_SUCH_ORDER_TEXT = "NO ORDER WITH THIS PRO NUMBER";
inline constexpr const char* PAYMENT_RECORDED_TEXT = "PAYMENT RECORDED";

}  // namespace zor::billing
