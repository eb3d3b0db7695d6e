#pragma once
// The freight-bill form, two pages on the form engine. UPDORD: dates, parties, what is
// shipped and its papers; ORD2: charges, readiness, payees and their pay, with the revenue,
// pay and margin kept up to date as they are typed. The order's companion (ORX) is saved
// with it in one commit. A billed order can be viewed; changing its charges, total or
// payees asks first, and it cannot be deleted.
#include "basefiles/form_page.hpp"

namespace zor::billing {

void UPDORD(station::Station& st);
void ORD2(station::Station& st);

basefiles::FormPage orderPage1(station::Station& st);
basefiles::FormPage orderPage2(station::Station& st);

inline constexpr const char* BILLED_CHANGE_TEXT = "ORDER IS BILLED - CHANGE ANYWAY? Y/N";
inline constexpr const char* BILLED_DELETE_TEXT = "BILLED ORDER: NOT DELETED";
inline constexpr const char* PICKUP_BEFORE_BOOKED_TEXT = "PICK-UP BEFORE BOOK DATE";
inline constexpr const char* DELIVERY_BEFORE_PICKUP_TEXT = "DELIVERY BEFORE PICK-UP";
inline constexpr const char* PAY_WITHOUT_PAYEE_TEXT = "PAY WITHOUT A PAYEE";
inline constexpr const char* PAY_NOT_READ_TEXT = "AMOUNT OR PERCENT (12.5%)";

}  // namespace zor::billing
