#pragma once
// Completion checks of form fields that need no other file: today's date for a blank
// setup date, an inclusive range, a required non-zero value or text and a unique entry. Each works
// on the variable of the field it is attached to.
#include <string_view>

#include "basefiles/form_page.hpp"
#include "services/values/decimal.hpp"

namespace zor::basefiles {

// A 0 date becomes today's date and shows at once.
Check todayIfBlank();
// A value outside lo..hi (bounds included) beeps and keeps the cursor on the field.
Check inRange(Decimal lo, Decimal hi);
// Zero is not accepted: a beep, and the cursor stays.
Check nonZero();
// A text of blanks only is not accepted: a beep, and the cursor stays. For files whose
// record is that one text: a blank one would be kept but never listed, so it could not be
// found or deleted again.
Check nonBlank();
// The buffer's value of the key must not belong to another record of the file: otherwise
// the message shows `text`, the cursor goes to field 2 and the beep sounds.
Check uniqueIn(files::DataFile& file, int key, std::string_view text);
// Runs the checks in order and stops at the first that refuses.
Check allOf(std::vector<Check> checks);

inline constexpr const char* DUPLICATE_ENTRY_TEXT = "CREATES DUPLICATE ENTRY";

}  // namespace zor::basefiles
