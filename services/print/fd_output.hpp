#pragma once
// The buffered file-descriptor writer under every kind of destination. The descriptor is
// non-blocking: a device or print command that takes no more for the moment is waited for in
// ticks of the Patience, which may give the rest of the report up.
#include <string>
#include <string_view>

#include "services/print/output.hpp"
#include "services/print/patience.hpp"

namespace zor::print {

class FdOutput : public Output {
public:
    // nonBlocking: fd was opened so already.
    FdOutput(int fd, std::string what, const Patience& patience, bool nonBlocking = false);
    ~FdOutput() override;
    FdOutput(const FdOutput&) = delete;
    FdOutput& operator=(const FdOutput&) = delete;

    void write(std::string_view bytes) override;
    std::string close() override;
    std::string deliver() override;
    void giveUp(Wait why) override;

protected:
    // Runs after the last bytes are out (or given up) and before the descriptor is closed.
    virtual void beforeClose() {}
    // Runs after the descriptor is closed; may add to the error text.
    virtual void afterClose(std::string& /*error*/) {}
    int fd() const { return fd_; }
    const std::string& what() const { return what_; }
    const Patience& patience() const { return patience_; }
    // On until a wait was given up; then why.
    Wait given() const { return given_; }
    // One tick of a wait that began at `since`: sleeps until fd is ready for `events` (none:
    // the whole tick), then asks the Patience, saying `text` once the wait has lasted.
    void pause(short events, std::string_view text, Patience::Clock::time_point since);
    void closeFd();

private:
    void flush();
    int fd_;
    std::string what_;
    const Patience& patience_;
    std::string buffer_;
    std::string error_;
    Wait given_ = Wait::On;
    Patience::Clock::time_point asked_{};
};

std::string systemErrorText(int err);
// A pause of one tick with nothing to watch (waiting for a device to open or a command to end).
void sleepFor(std::chrono::milliseconds time);

}  // namespace zor::print
