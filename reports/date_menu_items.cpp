// What each date menu item calls. When a report is built, put it in place of the nullptr
// of its item and include its header.
#include <array>

#include "reports/date_menu.hpp"

namespace zor::reports {
namespace {

const std::array ITEMS = {
    DateMenuItem{"Revenue By Dates", nullptr},        // DAYREVRPT
    DateMenuItem{"Shipper Activity", nullptr},        // SHIPACTIV
    DateMenuItem{"Bill To Activity", nullptr},        // BILLACTIV
    DateMenuItem{"Consignee Activity", nullptr},      // CONSACTIV
    DateMenuItem{"Agent Commsion Report", nullptr},   // AGTCOMMRPT
    DateMenuItem{"Brokerage Settlements", nullptr},   // BRKSETRPT
    DateMenuItem{"Trip Lease Settlements", nullptr},  // TLCSETRPT
    DateMenuItem{"Company Drv Settlements", nullptr}, // DRVSETRPT
    DateMenuItem{"EXIT THIS MENU", nullptr},          // leaves the menu
};
static_assert(ITEMS.size() == DATEMENU_EXIT);

}  // namespace

const std::span<const DateMenuItem> DATEMENU_ITEMS{ITEMS};

}  // namespace zor::reports
