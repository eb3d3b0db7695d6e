#include <cstdint>
#include <cstring>

#include "services/print/output.hpp"
#include "services/values/cp437.hpp"

namespace zor::print {

namespace {

// Eight bytes at a time, with no branch until the end: a report line is looked at for every
// band printed, and nearly every one is plain ASCII.
bool plainAscii(std::string_view bytes) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    const char* at = bytes.data();
    const std::size_t n = bytes.size();
    std::uint64_t seen = 0, word = 0;
    if (n < sizeof word) {
        for (std::size_t i = 0; i < n; ++i) seen |= static_cast<unsigned char>(at[i]);
        return (seen & 0x80u) == 0;
    }
    for (std::size_t i = 0; i + sizeof word <= n; i += sizeof word) {
        std::memcpy(&word, at + i, sizeof word);
        seen |= word;
    }
    std::memcpy(&word, at + n - sizeof word, sizeof word);  // the last bytes, read again in part
    return ((seen | word) & HIGH_BITS) == 0;
}

class Utf8Output : public Output {
public:
    explicit Utf8Output(std::unique_ptr<Output> to) : to_(std::move(to)) {}
    void write(std::string_view bytes) override {
        // Plain ASCII (most of a report) and the line ends pass as they are.
        if (plainAscii(bytes)) {
            to_->write(bytes);
            return;
        }
        converted_.clear();
        for (char c : bytes) {
            const auto code = static_cast<std::uint8_t>(c);
            if (code < 0x80) converted_ += c;
            else cp437::appendUtf8(converted_, cp437::toUnicode(code));
        }
        to_->write(converted_);
    }
    std::string close() override { return to_->close(); }
    std::string deliver() override { return to_->deliver(); }
    void giveUp(Wait why) override { to_->giveUp(why); }

private:
    std::unique_ptr<Output> to_;
    std::string converted_;
};

}  // namespace

std::unique_ptr<Output> inUtf8(std::unique_ptr<Output> to) { return std::make_unique<Utf8Output>(std::move(to)); }

}  // namespace zor::print
