#pragma once
// The browse tables of the base files: the six maintenance browses of the menu and the three
// lookups that the forms call. Each procedure runs its declaration on the browse engine;
// the declarations are open to tests, which give them forms of their own. The names the
// system shows (SHOWACCT for maintainAccounts, SHOACCT for lookUpAccount, ...) are the
// declarations' names.
#include "basefiles/browse_decl.hpp"
#include "station/station.hpp"

namespace zor::basefiles {

void maintainAccounts(station::Station& st);
void maintainAgents(station::Station& st);
void maintainBrokers(station::Station& st);
void maintainDrivers(station::Station& st);
void maintainTlCarriers(station::Station& st);
void maintainTlDrivers(station::Station& st);

void lookUpAccount(station::Station& st);
void lookUpAgent(station::Station& st);
void lookUpTlCarrier(station::Station& st);
void lookUpDriver(station::Station& st);
void lookUpBroker(station::Station& st);

const BrowseDecl& accountsBrowse();
const BrowseDecl& agentsBrowse();
const BrowseDecl& brokersBrowse();
const BrowseDecl& driversBrowse();
const BrowseDecl& tlCarriersBrowse();
const BrowseDecl& tlDriversBrowse();
const BrowseDecl& accountLookupBrowse();
const BrowseDecl& agentLookupBrowse();
const BrowseDecl& tlCarrierLookupBrowse();
const BrowseDecl& driverLookupBrowse();
const BrowseDecl& brokerLookupBrowse();

}  // namespace zor::basefiles
