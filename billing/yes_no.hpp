#pragma once
// A question answered with Y or N in a small window over the screen.
#include <string_view>

#include "services/screen/screen.hpp"

namespace zor::billing {

// True for Y (either case); N, Esc and any other key are no.
bool askYesNo(screen::Screen& scr, std::string_view question, std::string_view help = "");

}  // namespace zor::billing

namespace zor::billing {

// A message in the same window until a key is pressed.
void tell(screen::Screen& scr, std::string_view message, std::string_view help = "");

}  // namespace zor::billing
