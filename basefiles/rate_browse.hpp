#pragma once
// SHOWRATE: the rate browse of the base files menu. It lists the rates of one shipper at a
// time, chosen in the shipper entry above the list, and adds, changes and deletes them
// through UPDRATE. New rates are numbered from 10010.
#include "basefiles/browse_decl.hpp"
#include "station/station.hpp"

namespace zor::basefiles {

void SHOWRATE(station::Station& st);

// The declaration the procedure runs (tests give it forms of their own).
const BrowseDecl& SHOWRATE_BROWSE();

inline constexpr std::int32_t FIRST_RATE_CODE = 10010;

}  // namespace zor::basefiles
