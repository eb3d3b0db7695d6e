/*
 * Checks a typed code against the file it refers to and, when no record has it, opens a browse to
 * pick one. lookupCheck holds the whole procedure; the functions after it only supply the file,
 * the key, the values accepted unsearched, and how a value goes into the record buffer and back.
 * The typed value and the picked record both travel through that station buffer, and the browse
 * reports a pick by setting REQUEST to Done. A lookup therefore overwrites the buffer of the file
 * it searches, so that must not be the record being edited.
 */
#include "basefiles/lookup_checks.hpp"
#include "station/file_stop.hpp"

#include <utility>

namespace zor::basefiles {
namespace {

// An empty string counts as blank too, since find_first_not_of then returns npos.
bool blankText(const screen::Var& v) { return v.text().find_first_not_of(' ') == std::string::npos; }
bool zeroNumber(const screen::Var& v) { return v.number().isZero(); }
std::int16_t shortOf(const screen::Var& v) { return static_cast<std::int16_t>(v.number().whole()); }

}  // namespace

Check lookupCheck(LookupDecl decl, LookupProc browse) {
    // The check is kept in the page and runs later, so it owns copies of the declaration and the
    // browse.
    return [decl, browse = std::move(browse)](CheckContext& ctx) {
        station::Station& st = ctx.st;
        screen::Screen& scr = ctx.screen();
        const screen::Var& field = scr.fieldDecl(ctx.field).var;
        // A skipped value is accepted without touching the file or its buffer. With skip unset, a
        // zero or blank is searched like any other value.
        if (decl.skip && decl.skip(field)) return true;
        files::DataFile& file = st.fileOf(*decl.layout);
        decl.seek(st, field);
        file.get(decl.key);
        if (file.error() == files::OK) return true;
        // Only a missing record leads to the browse; another failure shows the stop and keeps the
        // cursor on the field.
        if (file.error() != files::RECORD_NOT_FOUND) {
            station::stopFor(scr, file);
            return false;
        }
        // The lookup opens on the first record not below the typed value, not on a record
        // an earlier lookup of this file left current.
        file.getAt(0);
        // The browse receives nothing but the station, so the typed value has to be waiting in the
        // record buffer.
        decl.seek(st, field);
        // The form's own request is set aside because savePage reads REQUEST to decide whether to
        // compare with the disk; the browse's value must not be left there.
        const station::Request request = st.REQUEST;
        st.REQUEST = station::Request::Lookup;
        browse(st);
        // Has to be read before the next line puts the form's request back.
        const bool picked = st.REQUEST == station::Request::Done;
        st.REQUEST = request;
        // Leaving the browse without a pick keeps the typed value in the field and the cursor on
        // it.
        if (!picked) return false;
        decl.pick(st, field);
        // pick changed only the variable; this brings the field on the screen into line with it.
        scr.display(ctx.field);
        return true;
    };
}

// A blank type is accepted. The search uses at most the first 8 characters, so a value of 9 is cut
// to fit the key.
Check trailerLookup(LookupProc SHOTRLR) {
    return lookupCheck(
        {.layout = &data::TRLRTYPE,
         .key = data::TTY_TYPEKEY,
         .skip = blankText,
         .seek = [](station::Station& st, const screen::Var& f) { st.TTY.TRLRTYPE = f.text().substr(0, 8); },
         .pick = [](station::Station& st, const screen::Var& f) { f.setText(st.TTY.TRLRTYPE.str()); }},
        std::move(SHOTRLR));
}

Check labelLookup(LookupProc SHOWLABEL) {
    return lookupCheck({.layout = &data::LABELS,
                        .key = data::LAB_LABELKEY,
                        .skip = blankText,
                        .seek = [](station::Station& st, const screen::Var& f) { st.LAB.LABEL = f.text(); },
                        .pick = [](station::Station& st, const screen::Var& f) { f.setText(st.LAB.LABEL.str()); }},
                       std::move(SHOWLABEL));
}

Check agentLookup(LookupProc lookUpAgent) {
    return lookupCheck(
        {.layout = &data::AGTSLS,
         .key = data::AGT_CODEKEY,
         .skip = zeroNumber,
         .seek = [](station::Station& st, const screen::Var& f) { st.AGT.AGTCODE = shortOf(f); },
         .pick = [](station::Station& st, const screen::Var& f) { f.setNumber(st.AGT.AGTCODE.value()); }},
        std::move(lookUpAgent));
}

// With no skip, 0 is searched too, and the browse opens if no carrier has that number.
Check carrierLookup(LookupProc lookUpTlCarrier) {
    return lookupCheck(
        {.layout = &data::TLCAR,
         .key = data::TLC_CODEKEY,
         .skip = nullptr,
         .seek = [](station::Station& st, const screen::Var& f) { st.TLC.TLCCODE = shortOf(f); },
         .pick = [](station::Station& st, const screen::Var& f) { f.setNumber(st.TLC.TLCCODE.value()); }},
        std::move(lookUpTlCarrier));
}

Check driverLookup(LookupProc lookUpDriver) {
    return lookupCheck(
        {.layout = &data::DRVRCONT,
         .key = data::DRV_CODEKEY,
         .skip = zeroNumber,
         .seek = [](station::Station& st, const screen::Var& f) { st.DRV.DRVCODE = shortOf(f); },
         .pick = [](station::Station& st, const screen::Var& f) { f.setNumber(st.DRV.DRVCODE.value()); }},
        std::move(lookUpDriver));
}

Check brokerLookup(LookupProc lookUpBroker) {
    return lookupCheck(
        {.layout = &data::BRKCAR,
         .key = data::BRC_CODEKEY,
         .skip = zeroNumber,
         .seek = [](station::Station& st, const screen::Var& f) { st.BRC.BRKCODE = shortOf(f); },
         .pick = [](station::Station& st, const screen::Var& f) { f.setNumber(st.BRC.BRKCODE.value()); }},
        std::move(lookUpBroker));
}

// Searches the same file and key as carrierLookup, but accepts 0 as no carrier without a search.
Check carrierOrNoneLookup(LookupProc lookUpTlCarrier) {
    return lookupCheck(
        {.layout = &data::TLCAR,
         .key = data::TLC_CODEKEY,
         .skip = zeroNumber,
         .seek = [](station::Station& st, const screen::Var& f) { st.TLC.TLCCODE = shortOf(f); },
         .pick = [](station::Station& st, const screen::Var& f) { f.setNumber(st.TLC.TLCCODE.value()); }},
        std::move(lookUpTlCarrier));
}

// zeroAccepted decides between the two carrier behaviours: true lets 0 pass unsearched, false
// leaves skip unset so that 0 must exist as an account or be replaced from the browse.
Check accountLookup(LookupProc lookUpAccount, bool zeroAccepted) {
    return lookupCheck(
        {.layout = &data::ACCOUNTS,
         .key = data::ACC_CODEKEY,
         .skip = zeroAccepted ? zeroNumber : nullptr,
         .seek = [](station::Station& st, const screen::Var& f) { st.ACC.ACCTCODE = shortOf(f); },
         .pick = [](station::Station& st, const screen::Var& f) { f.setNumber(st.ACC.ACCTCODE.value()); }},
        std::move(lookUpAccount));
}

}  // namespace zor::basefiles
