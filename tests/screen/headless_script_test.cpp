// The key script of the headless display: a check queued with then() that never runs fails
// the test that queued it, and a script that ran through does not.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "services/screen/headless.hpp"
#include "services/screen/keys.hpp"

namespace {

using zor::screen::Headless;
namespace keys = zor::screen::keys;

TEST(HeadlessScript, ACheckThatNeverRanFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            Headless script;
            script.key(keys::ENTER).then([] {});
            script.readKey();  // the procedure took the Enter and ended
        },
        "1 check(s) queued with then() never ran");
}

TEST(HeadlessScript, ChecksThatRanAndKeysLeftOverAreNoFailure) {
    int ran = 0;
    {
        Headless script;
        script.then([&] { ++ran; }).key(keys::ENTER).key(keys::ESC);
        EXPECT_EQ(script.readKey(), keys::ENTER);
        EXPECT_EQ(script.unrunChecks(), 0u);
    }
    EXPECT_EQ(ran, 1);
}

}  // namespace
