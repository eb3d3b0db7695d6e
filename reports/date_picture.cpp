/*
 * Prints day numbers through a date mask, keeping finished texts in a table where a new day
 * replaces the one in its slot. Masks wider than 12 characters skip the table.
 */
#include "reports/date_picture.hpp"

#include <cstring>

namespace zor::reports {

DatePicture::DatePicture(std::string_view mask) : mask_(mask), width_(mask_.width()) {
    if (width_ > Slot{}.text.size()) return;
    Slot blank;
    blank.text.fill(' ');
    slots_.assign(SLOTS, blank);
}

void DatePicture::write(char* out, std::int32_t day) {
    if (slots_.empty()) {
        mask_.formatDateInto(out, day);
        return;
    }
    // The unsigned cast keeps negative days in range: -1 lands in slot 1023.
    Slot& slot = slots_[static_cast<std::uint32_t>(day) % SLOTS];
    if (slot.day != day) {
        mask_.formatDateInto(slot.text.data(), day);
        slot.day = day;
    }
    // A date is a few characters: two overlapping words rather than a call.
    const char* text = slot.text.data();
    // A width of 10 copies characters 0 to 7, then 2 to 9.
    if (width_ >= 8) {
        std::memcpy(out, text, 8);
        std::memcpy(out + width_ - 8, text + width_ - 8, 8);
    } else if (width_ >= 4) {
        std::memcpy(out, text, 4);
        std::memcpy(out + width_ - 4, text + width_ - 4, 4);
    } else {
        std::memcpy(out, text, width_);
    }
}

}  // namespace zor::reports
