#pragma once
// The update-form engine: runs one page of a form under the request code, for every page
// of every form.
//
// On entry REQUEST is Add, Change (the record in the buffer), Delete (it) or AddIntoPlaceholder
// (fill in the record the browse has just added). On return it is Done when this page and
// every page after it were saved, or the delete was done; otherwise the caller sees the work
// as not done. A change or delete is written only while the record on disk is still the one
// the page started from; otherwise the user sees the other station's version and
// "CHANGED BY ANOTHER STATION". No hold outlives the page.
#include "basefiles/form_page.hpp"

namespace zor::basefiles {

void runFormPage(station::Station& st, const FormPage& page);

// The procedure that runs the page its declaration builds, for the `next` of a chained page.
template <FormPage (*declaration)(station::Station&)>
void runPage(station::Station& st) {
    runFormPage(st, declaration(st));
}

// The mode texts of the message line.
inline constexpr const char* ADD_TEXT = "Record will be Added";
inline constexpr const char* CHANGE_TEXT = "Record will be Changed";
inline constexpr const char* DELETE_TEXT = "Press Enter to Delete";
inline constexpr const char* CHANGED_TEXT = "CHANGED BY ANOTHER STATION";
inline constexpr int MESSAGE_WIDTH = 30;
// Row 25 after a save refused for another station's change, and after F5 when fields
// collided (the text follows their number).
inline constexpr const char* KEEP_CHANGES_TEXT = "CHANGED BY ANOTHER STATION - F5 KEEPS YOUR CHANGES";
inline constexpr const char* CHANGED_BY_BOTH_TEXT = " FIELDS CHANGED BY BOTH - CHECK MARKED FIELDS";
// What F1 shows while the fields another station changed are marked.
inline constexpr const char* CHANGED_HELP_TOPIC = "changed";
// The fields another station changed, while the page is open after such a refusal.
inline constexpr screen::Attr CHANGED_FIELD_ATTR = 0x5F;

}  // namespace zor::basefiles
