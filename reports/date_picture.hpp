#pragma once
// A date field's mask and the texts of the days it printed last. A report prints the dates of
// a few hundred days over and over, one line for every record it lists: a day's text is
// cheaper copied than made again from its day number.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "services/values/masks.hpp"

namespace zor::reports {

class DatePicture {
public:
    explicit DatePicture(std::string_view mask);

    std::size_t width() const { return width_; }
    // Writes width() characters at out: the day through the mask, blanks for 0.
    void write(char* out, std::int32_t day);

private:
    static constexpr std::size_t SLOTS = 1024;  // days apart by less than this never share a slot
    // A day and its text on one cache line.
    struct Slot {
        std::int32_t day = 0;  // 0 (blanks) until the slot holds another day
        std::array<char, 12> text;
    };

    masks::Mask mask_;
    std::size_t width_;
    std::vector<Slot> slots_;  // none for a mask wider than a slot's text: made every time
};

}  // namespace zor::reports
