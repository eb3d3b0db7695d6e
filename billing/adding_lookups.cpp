/*
 * Opens the base-file lookup windows in a form that lets the user add a record and get it back as
 * the pick. Each entry point copies the plain lookup's declaration, changes the copy and runs it
 * through the shared browse engine on the caller's station.
 */
#include "billing/adding_lookups.hpp"

#include "basefiles/base_forms.hpp"
#include "basefiles/browse_engine.hpp"
#include "basefiles/browses.hpp"
#include "basefiles/form_small_files.hpp"
#include "basefiles/small_file_browses.hpp"

namespace zor::billing {
namespace {

using basefiles::BrowseDecl;

// A lookup that adds through `form` and picks what it added.
BrowseDecl adding(const BrowseDecl& lookup, std::function<void(station::Station&)> form) {
    // The changes go into a copy, so the shared lookup declaration stays as it was.
    BrowseDecl d = lookup;
    // An empty function keeps the form the copied declaration already has, as the last two lookups
    // below do by passing {}.
    if (form) d.form = std::move(form);
    d.picksAdded = true;
    return d;
}

}  // namespace

void SHOACCT_ADDING(station::Station& st) {
    // Built on the first call and kept until the program ends; later calls reuse it.
    static const BrowseDecl d = adding(basefiles::accountLookupBrowse(), basefiles::UPDACCT);
    basefiles::runBrowse(st, d);
}
void SHODRV_ADDING(station::Station& st) {
    static const BrowseDecl d = adding(basefiles::driverLookupBrowse(), basefiles::UPDDRV);
    basefiles::runBrowse(st, d);
}
void SHOTLC_ADDING(station::Station& st) {
    static const BrowseDecl d = adding(basefiles::tlCarrierLookupBrowse(), basefiles::UPDTLC);
    basefiles::runBrowse(st, d);
}
void SHOBRC_ADDING(station::Station& st) {
    static const BrowseDecl d = adding(basefiles::brokerLookupBrowse(), basefiles::UPDBRC);
    basefiles::runBrowse(st, d);
}
void SHOAGT_ADDING(station::Station& st) {
    static const BrowseDecl d = adding(basefiles::agentLookupBrowse(), basefiles::UPDAGT);
    basefiles::runBrowse(st, d);
}
void SHOWLABEL_ADDING(station::Station& st) {
    static const BrowseDecl d = adding(basefiles::SHOWLABEL_BROWSE(), {});
    basefiles::runBrowse(st, d);
}
void SHOTRLR_ADDING(station::Station& st) {
    static const BrowseDecl d = adding(basefiles::SHOTRLR_BROWSE(), {});
    basefiles::runBrowse(st, d);
}

}  // namespace zor::billing
