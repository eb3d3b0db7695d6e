#pragma once
// Lookup completion checks: a field that names a record of another file is looked up there
// by key; when no record matches, the lookup browse opens under the lookup contract
// (the Lookup request in, Done when a record was picked, the record in the buffer), a picked key
// value is copied back into the field, and with nothing picked the cursor stays on the
// field with the typed value. The request code is restored in both cases, so the form
// keeps its mode. Each check works on the variable of the field it is attached to.
#include <functional>

#include "basefiles/form_page.hpp"

namespace zor::basefiles {

// A lookup browse: SHOTRLR, SHOWLABEL, lookUpAgent (SHOAGT), lookUpTlCarrier (SHOTLC), lookUpAccount (SHOACCT),
// lookUpDriver (SHODRV), lookUpBroker (SHOBRC).
using LookupProc = std::function<void(station::Station&)>;

struct LookupDecl {
    const files::FileLayout* layout;  // the station's file of it is looked in
    int key;
    // Whether the field's value is taken as it stands (blank text, code 0).
    bool (*skip)(const screen::Var& field) = nullptr;
    // The field's value into the lookup record's key field.
    void (*seek)(station::Station&, const screen::Var& field);
    // The picked record's key value back into the field.
    void (*pick)(station::Station&, const screen::Var& field);
};

Check lookupCheck(LookupDecl decl, LookupProc browse);

// Trailer types: looked up by the first 8 characters of the field; skipped when blank.
// A picked code replaces the whole field.
Check trailerLookup(LookupProc SHOTRLR);
// Labels and descriptions by the 25-character text; skipped when blank.
Check labelLookup(LookupProc SHOWLABEL);
// Sales agents by number; skipped for 0.
Check agentLookup(LookupProc lookUpAgent);
// Trip-lease carriers by number, also when it is 0.
Check carrierLookup(LookupProc lookUpTlCarrier);
// Company drivers and brokerage carriers by number; skipped for 0.
Check driverLookup(LookupProc lookUpDriver);
Check brokerLookup(LookupProc lookUpBroker);
// Trip-lease carriers by number; 0 (none) is accepted without a lookup.
Check carrierOrNoneLookup(LookupProc lookUpTlCarrier);
// Accounts by number; 0 is accepted without a lookup when zeroAccepted.
Check accountLookup(LookupProc lookUpAccount, bool zeroAccepted);

}  // namespace zor::basefiles
