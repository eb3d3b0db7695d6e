#pragma once
// A screen on the headless back end, with the failure message every screen test wants:
// a picture of the display.
#include <gtest/gtest.h>

#include <string>

#include "services/screen/headless.hpp"
#include "services/screen/screen.hpp"

namespace zor::screen::testing {

class ScreenTest : public ::testing::Test {
protected:
    Headless keys;
    Screen scr{keys};

    // The display as it stands now (not only as last presented).
    std::string at(int row, int col, int length) const { return scr.grid().text(row, col, length); }
    Attr attrAt(int row, int col) const { return scr.grid().at(row, col).attr; }
    std::uint8_t chAt(int row, int col) const { return scr.grid().at(row, col).ch; }
    std::string picture() const { return "\n" + scr.grid().dump(); }
};

}  // namespace zor::screen::testing
