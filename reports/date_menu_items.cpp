// What each date menu item calls; the exit item calls nothing and leaves the menu.
#include <array>

#include "reports/activity_reports.hpp"
#include "reports/date_menu.hpp"
#include "reports/revenue_reports.hpp"
#include "reports/settlement_reports.hpp"

namespace zor::reports {
namespace {

const std::array ITEMS = {
    DateMenuItem{"Revenue By Dates", DAYREVRPT},       DateMenuItem{"Shipper Activity", SHIPACTIV},
    DateMenuItem{"Bill To Activity", BILLACTIV},       DateMenuItem{"Consignee Activity", CONSACTIV},
    DateMenuItem{"Agent Commsion Report", AGTCOMMRPT}, DateMenuItem{"Brokerage Settlements", BRKSETRPT},
    DateMenuItem{"Trip Lease Settlements", TLCSETRPT}, DateMenuItem{"Company Drv Settlements", DRVSETRPT},
    DateMenuItem{"EXIT THIS MENU", nullptr},  // leaves the menu
};
static_assert(ITEMS.size() == DATEMENU_EXIT);

}  // namespace

const std::span<const DateMenuItem> DATEMENU_ITEMS{ITEMS};

}  // namespace zor::reports
