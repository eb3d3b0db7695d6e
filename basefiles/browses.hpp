#pragma once
// The browse tables of the base files: the six maintenance browses of the menu and the three
// lookups that the forms call. Each procedure runs its declaration on the browse engine;
// the declarations are open to tests, which give them forms of their own.
#include "basefiles/browse_decl.hpp"
#include "station/station.hpp"

namespace zor::basefiles {

void SHOWACCT(station::Station& st);
void SHOWAGT(station::Station& st);
void SHOWBRC(station::Station& st);
void SHOWDRV(station::Station& st);
void SHOWTLC(station::Station& st);
void SHOWTLD(station::Station& st);

void SHOACCT(station::Station& st);
void SHOAGT(station::Station& st);
void SHOTLC(station::Station& st);
void SHODRV(station::Station& st);
void SHOBRC(station::Station& st);

const BrowseDecl& SHOWACCT_BROWSE();
const BrowseDecl& SHOWAGT_BROWSE();
const BrowseDecl& SHOWBRC_BROWSE();
const BrowseDecl& SHOWDRV_BROWSE();
const BrowseDecl& SHOWTLC_BROWSE();
const BrowseDecl& SHOWTLD_BROWSE();
const BrowseDecl& SHOACCT_BROWSE();
const BrowseDecl& SHOAGT_BROWSE();
const BrowseDecl& SHOTLC_BROWSE();
const BrowseDecl& SHODRV_BROWSE();
const BrowseDecl& SHOBRC_BROWSE();

}  // namespace zor::basefiles
