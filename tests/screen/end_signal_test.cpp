// SIGINT, SIGTERM and SIGHUP end the program by unwinding: the signal itself ends nothing,
// a blocking read returns on it, the next key wait throws ProgramExit with 128 + the signal,
// and a second signal ends the program at once. Each case runs in a child process of its own,
// as the handlers stay installed.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "services/screen/end_signal.hpp"
#include "services/screen/screen.hpp"

namespace zor::screen::testing {
namespace {

// Ends the child with the status the ProgramExit carries; 99 when none was thrown.
[[noreturn]] void endLikeMain() {
    try {
        endIfSignalled();
    } catch (const ProgramExit& e) {
        std::_Exit(e.status);
    }
    std::_Exit(99);
}

class EndSignal : public ::testing::TestWithParam<int> {
protected:
    EndSignal() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(EndSignal, IsNotedAndEndsTheProgramFromTheKeyWaitWithItsStatus) {
    const int sig = GetParam();
    EXPECT_EXIT(
        {
            catchEndSignals(nullptr);
            if (endSignal() != 0) std::_Exit(98);
            std::raise(sig);
            if (endSignal() != sig) std::_Exit(97);
            endLikeMain();
        },
        ::testing::ExitedWithCode(128 + sig), "");
}

// Without this the key wait would sleep on until a key came.
TEST_P(EndSignal, InterruptsABlockingRead) {
    const int sig = GetParam();
    EXPECT_EXIT(
        {
            alarm(10);  // a read that is never interrupted ends the child by SIGALRM
            catchEndSignals(nullptr);
            int fds[2];
            if (pipe(fds) != 0) std::_Exit(96);
            const pthread_t reader = pthread_self();
            std::thread sender([&] {
                usleep(100'000);
                pthread_kill(reader, sig);
            });
            char c;
            const ssize_t n = read(fds[0], &c, 1);  // nothing is ever written
            sender.join();
            if (n >= 0) std::_Exit(95);
            endLikeMain();
        },
        ::testing::ExitedWithCode(128 + sig), "");
}

void sayRestored() {
    const char text[] = "terminal restored\n";
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, text, sizeof text - 1);
}

TEST_P(EndSignal, ASecondOneEndsTheProgramAtOnceAfterRestoring) {
    const int sig = GetParam();
    EXPECT_EXIT(
        {
            catchEndSignals(sayRestored);
            std::raise(sig);
            std::raise(sig);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(sig), "terminal restored");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& p) { return std::string(sigabbrev_np(p.param)); });

}  // namespace
}  // namespace zor::screen::testing
