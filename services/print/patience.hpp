#pragma once
// How long a report device may keep the program waiting. A device that cannot take more of
// the report yet, a device that does not open at once and a print command that has not ended
// ask, about every tenth of a second, whether to go on waiting; what they say they wait for
// is meant for the bottom row of the screen. No key and no signal is ever held up behind a
// printer for longer than that.
#include <chrono>
#include <exception>
#include <functional>
#include <string_view>

namespace zor::print {

enum class Wait {
    On,    // go on waiting
    Stop,  // the user stops the report: give the rest up; a print command gets its grace time
    End,   // the program is ending: give the rest up; a print command ends with it at once
};

struct Patience {
    using Clock = std::chrono::steady_clock;
    // Asked while waiting; `what` is empty while the wait is still short. None: wait on.
    std::function<Wait(std::string_view what)> ask;
    std::chrono::milliseconds quietFor{1000};   // a wait is said on the screen after this
    std::chrono::milliseconds openFor{3000};    // the longest a device may take to open
    std::chrono::milliseconds graceFor{10000};  // a print command's time to end after a stop
    std::chrono::milliseconds tick{100};        // between two questions

    Wait goOn(std::string_view what) const {
        // A wait while the program unwinds (an error or a signal ends it) is given up.
        if (std::uncaught_exceptions() > 0) return Wait::End;
        return ask ? ask(what) : Wait::On;
    }
    // What is said once the wait has lasted: the text after quietFor, nothing before.
    Wait goOn(std::string_view what, Clock::time_point since) const {
        return goOn(Clock::now() - since >= quietFor ? what : std::string_view{});
    }
};

}  // namespace zor::print
