/*
 * Ties the billing menu's captions to the procedures they start and runs them through the menu
 * loop shared with the base files.
 */
#include "billing/billmenu.hpp"

#include <array>

#include "billing/bill_ready.hpp"
#include "billing/order_browse.hpp"
#include "billing/payments.hpp"

namespace zor::billing {
namespace {

using basefiles::BaseMenuItem;

// The handler's type selects the BILLREADY overload that takes only a station.
const std::array ITEMS = {
    BaseMenuItem{"Freight Bills", SHOWORD}, BaseMenuItem{"Bill Ready Orders", BILLREADY},
    BaseMenuItem{"Record Payments", RECPAY}, BaseMenuItem{"Exit Freight Bills", nullptr},  // ends the menu
};

}  // namespace

const std::span<const BaseMenuItem> BILLMENU_ITEMS{ITEMS};

void BILLMENU(station::Station& st) { basefiles::runMainMenu(st, {"FREIGHT BILLS", "billmain"}, BILLMENU_ITEMS); }

}  // namespace zor::billing
