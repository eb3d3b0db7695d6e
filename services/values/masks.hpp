#pragma once
// Masks (pictures) for showing and printing numbers and dates.
//   #  digit shown only when significant     0  digit always shown
//   ,  thousands separator between shown digits   .  decimal point
//   $  currency sign directly before the first digit shown
//   -  sign position: '-' for a negative value, else blank
// Other characters stand as they are. Values are rounded half up to the mask's decimals and
// right-aligned; too many integer digits fill the mask with '*'.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/values/decimal.hpp"

namespace zor::masks {

std::string format(const Decimal& value, std::string_view mask, bool blankWhenZero = false);
// As format(), but a value with more integer digits than the mask holds gets as many more
// digit places in front of the mask's first one (with separators when the mask has them),
// so its text (without leading blanks) is longer than the mask instead of asterisks. A value
// that fits is format()'s.
std::string formatWidened(const Decimal& value, std::string_view mask, bool blankWhenZero = false);
// A day number through a date mask such as "#0/00/00" (mm/dd/yy); blank for 0.
std::string formatDate(std::int32_t day, std::string_view mask = "#0/00/00");
// A number typed into a mask: blanks, '$' and ',' are dropped, one '-' anywhere makes it
// negative; blank gives 0, nullopt when it is not a number.
std::optional<Decimal> parseNumber(std::string_view text);

// Formatted-text fields: a phone "(515) 555-1212" in 14 characters from its ten digits,
// and a money amount "$1,250,000" right-aligned in 11 characters, no cents. Blank for 0.
std::string phoneText(std::int64_t digits);
std::int64_t phoneDigits(std::string_view text);  // digits of a phone text, 0 when none
std::string moneyText(std::int64_t dollars);
std::int64_t moneyDollars(std::string_view text);

// Zip codes: "00501" in 5 digits and extension "0007" in 4; blank when 0.
std::string zipText(std::int64_t zip);
std::string zipExtText(std::int64_t ext);

}  // namespace zor::masks
