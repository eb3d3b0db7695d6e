#pragma once
// The lookup windows of the freight-bill form. Each takes Ins to add the missing record on
// its own base form and returns the record added as its pick, so that a new customer or
// carrier never means leaving the freight bill.
#include "station/station.hpp"

namespace zor::billing {

void SHOACCT_ADDING(station::Station& st);
void SHODRV_ADDING(station::Station& st);
void SHOTLC_ADDING(station::Station& st);
void SHOBRC_ADDING(station::Station& st);
void SHOAGT_ADDING(station::Station& st);
void SHOWLABEL_ADDING(station::Station& st);
void SHOTRLR_ADDING(station::Station& st);

}  // namespace zor::billing
