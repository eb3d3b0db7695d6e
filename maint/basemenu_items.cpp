// What each base files menu item calls. When a procedure is built, put it in place of the
// nullptr of its item and include its header.
#include <array>

#include "maint/basemenu.hpp"

namespace zor::maint {
namespace {

const std::array ITEMS = {
    BaseMenuItem{"Labels & Descriptions", nullptr},  // SHOWLABEL
    BaseMenuItem{"Customers & Accounts", nullptr},   // SHOWACCT
    BaseMenuItem{"Pay To Company File", nullptr},    // SHOPAYCODE
    BaseMenuItem{"Trip Lease Drivers", nullptr},     // SHOWTLD
    BaseMenuItem{"Trip Lease Carriers", nullptr},    // SHOWTLC
    BaseMenuItem{"Brokerage Carriers", nullptr},     // SHOWBRC
    BaseMenuItem{"Update Trailer Types", nullptr},   // SHOTRLR
    BaseMenuItem{"Sales & Agents", nullptr},         // SHOWAGT
    BaseMenuItem{"Company Drivers", nullptr},        // SHOWDRV
    BaseMenuItem{"Rate Data File", nullptr},         // SHOWRATE
    BaseMenuItem{"Exit Base Files", nullptr},        // ends the menu
};
static_assert(ITEMS.size() == BASEMENU_EXIT);

}  // namespace

const std::span<const BaseMenuItem> BASEMENU_ITEMS{ITEMS};

}  // namespace zor::maint
