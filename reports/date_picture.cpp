#include "reports/date_picture.hpp"

#include <cstring>

namespace zor::reports {

DatePicture::DatePicture(std::string_view mask)
    : mask_(mask), width_(mask_.width()), days_(SLOTS, 0), texts_(SLOTS * width_, ' ') {}

void DatePicture::write(char* out, std::int32_t day) {
    const std::size_t slot = static_cast<std::uint32_t>(day) % SLOTS;
    char* text = texts_.data() + slot * width_;
    if (days_[slot] != day) {
        mask_.formatDateInto(text, day);
        days_[slot] = day;
    }
    // A date is a few characters: two overlapping words rather than a call.
    if (width_ >= 8 && width_ <= 16) {
        std::memcpy(out, text, 8);
        std::memcpy(out + width_ - 8, text + width_ - 8, 8);
    } else {
        std::memcpy(out, text, width_);
    }
}

}  // namespace zor::reports
