#pragma once
// The browse tables of the base files: the six maintenance browses of the menu and the three
// lookups that the forms call. Each procedure runs its declaration on the browse engine;
// the declarations are open to tests, which give them forms of their own.
#include "maint/browse_decl.hpp"
#include "shell/station.hpp"

namespace zor::maint {

void SHOWACCT(shell::Station& st);
void SHOWAGT(shell::Station& st);
void SHOWBRC(shell::Station& st);
void SHOWDRV(shell::Station& st);
void SHOWTLC(shell::Station& st);
void SHOWTLD(shell::Station& st);

void SHOACCT(shell::Station& st);
void SHOAGT(shell::Station& st);
void SHOTLC(shell::Station& st);

const BrowseDecl& SHOWACCT_BROWSE();
const BrowseDecl& SHOWAGT_BROWSE();
const BrowseDecl& SHOWBRC_BROWSE();
const BrowseDecl& SHOWDRV_BROWSE();
const BrowseDecl& SHOWTLC_BROWSE();
const BrowseDecl& SHOWTLD_BROWSE();
const BrowseDecl& SHOACCT_BROWSE();
const BrowseDecl& SHOAGT_BROWSE();
const BrowseDecl& SHOTLC_BROWSE();

}  // namespace zor::maint
