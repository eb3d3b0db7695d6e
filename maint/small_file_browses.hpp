#pragma once
// The browse tables of the small base files: labels and descriptions (SHOWLABEL), trailer
// types (SHOTRLR) and the pay-to company (SHOPAYCODE). Each runs its declaration on the
// browse engine; the forms look labels and trailer types up through the same procedures.
#include "maint/browse_decl.hpp"
#include "shell/station.hpp"

namespace zor::maint {

void SHOWLABEL(shell::Station& st);
void SHOTRLR(shell::Station& st);
void SHOPAYCODE(shell::Station& st);

const BrowseDecl& SHOWLABEL_BROWSE();
const BrowseDecl& SHOTRLR_BROWSE();
const BrowseDecl& SHOPAYCODE_BROWSE();

}  // namespace zor::maint
