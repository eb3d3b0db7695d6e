#pragma once
// The buffered file-descriptor writer under every kind of destination.
#include <string>
#include <string_view>

#include "services/print/output.hpp"

namespace zor::print {

class FdOutput : public Output {
public:
    FdOutput(int fd, std::string what) : fd_(fd), what_(std::move(what)) {}
    ~FdOutput() override;
    FdOutput(const FdOutput&) = delete;
    FdOutput& operator=(const FdOutput&) = delete;

    void write(std::string_view bytes) override;
    std::string close() override;

protected:
    // Runs after the last bytes are out and before the descriptor is closed.
    virtual void beforeClose() {}
    // Runs after the descriptor is closed; may add to the error text.
    virtual void afterClose(std::string& /*error*/) {}
    int fd() const { return fd_; }
    void closeFd();

private:
    void flush();
    int fd_;
    std::string what_;
    std::string buffer_;
    std::string error_;
};

std::string systemErrorText(int err);

}  // namespace zor::print
