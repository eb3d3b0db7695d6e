// Linked into every test program on the screen: a headless display that goes with checks
// queued by then() still unrun fails the test it belongs to.
#include <gtest/gtest.h>

#include "services/screen/headless.hpp"

namespace {

void failTheTest(std::size_t unrun, const std::string& display) {
    ADD_FAILURE() << unrun << " check(s) queued with then() never ran; the display at the end:\n" << display;
}

const bool REPORTER_SET = (zor::screen::Headless::setUnrunChecksReporter(failTheTest), true);

}  // namespace
