// What each base files menu item calls; the exit item calls nothing and ends the menu.
#include <array>

#include "basefiles/basemenu.hpp"
#include "basefiles/browses.hpp"
#include "basefiles/rate_browse.hpp"
#include "basefiles/small_file_browses.hpp"

namespace zor::basefiles {
namespace {

const std::array ITEMS = {
    BaseMenuItem{"Labels & Descriptions", SHOWLABEL},         // SHOWLABEL
    BaseMenuItem{"Customers & Accounts", maintainAccounts},   // SHOWACCT
    BaseMenuItem{"Pay To Company File", SHOPAYCODE},          // SHOPAYCODE
    BaseMenuItem{"Trip Lease Drivers", maintainTlDrivers},    // SHOWTLD
    BaseMenuItem{"Trip Lease Carriers", maintainTlCarriers},  // SHOWTLC
    BaseMenuItem{"Brokerage Carriers", maintainBrokers},      // SHOWBRC
    BaseMenuItem{"Update Trailer Types", SHOTRLR},            // SHOTRLR
    BaseMenuItem{"Sales & Agents", maintainAgents},           // SHOWAGT
    BaseMenuItem{"Company Drivers", maintainDrivers},         // SHOWDRV
    BaseMenuItem{"Rate Data File", SHOWRATE},                 // SHOWRATE
    BaseMenuItem{"Exit Base Files", nullptr},                 // ends the menu
};
static_assert(ITEMS.size() == BASEMENU_EXIT);

}  // namespace

const std::span<const BaseMenuItem> BASEMENU_ITEMS{ITEMS};

}  // namespace zor::basefiles
