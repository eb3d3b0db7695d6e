#include "services/screen/end_signal.hpp"

#include <signal.h>
#include <csignal>

#include "services/screen/screen.hpp"

namespace zor::screen {
namespace {

volatile std::sig_atomic_t g_endSignal = 0;
void (*g_beforeDying)() = nullptr;

extern "C" void onEndSignal(int sig) {
    if (g_endSignal != 0) {
        if (g_beforeDying) g_beforeDying();
        std::signal(sig, SIG_DFL);
        std::raise(sig);  // delivered as the handler returns: the default action ends the program
        return;
    }
    g_endSignal = sig;
}

}  // namespace

void catchEndSignals(void (*beforeDying)()) {
    g_beforeDying = beforeDying;
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking key read returns with EINTR
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

int endSignal() { return g_endSignal; }

void endIfSignalled() {
    if (const int sig = g_endSignal) throw ProgramExit{128 + sig};
}

}  // namespace zor::screen
