#pragma once
// Two stations on one fresh data directory, with the checks every form test wants: the
// message line as shown, the holds left in a file, and the records of a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/screen/keys.hpp"
#include "support/holds_in.hpp"
#include "support/station_fixture.hpp"

namespace zor::basefiles::testing {

namespace keys = screen::keys;
using zor::testing::DataDir;
using zor::testing::HeadlessStation;

using zor::testing::holdsIn;

class TwoStations : public ::testing::Test {
protected:
    DataDir dir;
    std::unique_ptr<HeadlessStation> a = std::make_unique<HeadlessStation>(dir);
    std::unique_ptr<HeadlessStation> b = std::make_unique<HeadlessStation>(dir);

    // Whether the display as last presented shows text at (row, col).
    static std::string shown(const HeadlessStation& s, int row, int col, int length) {
        return s.keys.text(row, col, length);
    }
    static std::string picture(const HeadlessStation& s) { return "\n" + s.keys.dump(); }
};

}  // namespace zor::basefiles::testing
