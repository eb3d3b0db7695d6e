#pragma once
// The browse tables of the small base files: labels and descriptions (SHOWLABEL), trailer
// types (SHOTRLR) and the pay-to company (SHOPAYCODE). Each runs its declaration on the
// browse engine; the forms look labels and trailer types up through the same procedures.
#include "basefiles/browse_decl.hpp"
#include "station/station.hpp"

namespace zor::basefiles {

void SHOWLABEL(station::Station& st);
void SHOTRLR(station::Station& st);
void SHOPAYCODE(station::Station& st);

const BrowseDecl& SHOWLABEL_BROWSE();
const BrowseDecl& SHOTRLR_BROWSE();
const BrowseDecl& SHOPAYCODE_BROWSE();

}  // namespace zor::basefiles
