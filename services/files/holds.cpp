// Holds as this station sees them: waiting for a record another station holds, and what this
// station holds. How a hold is kept is the engine's.
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "services/files/data_file_impl.hpp"

namespace zor::files {
namespace {
constexpr double RETRY_SECONDS = 0.05;
// A hold is usually let go within moments (the other station's save); a longer wait is told.
constexpr double TELL_AFTER_SECONDS = 0.5;

// Tells the station's wait notice that a wait goes on, once, and that it is over.
class WaitTold {
public:
    WaitTold(const FileEnv& env, std::string_view file) : env_(env), file_(file) {}
    ~WaitTold() {
        if (told_) env_.waitNotice()(file_, false);
    }
    WaitTold(const WaitTold&) = delete;
    WaitTold& operator=(const WaitTold&) = delete;
    void waited(double seconds) {
        if (told_ || seconds < TELL_AFTER_SECONDS || !env_.waitNotice()) return;
        told_ = true;
        env_.waitNotice()(file_, true);
    }

private:
    const FileEnv& env_;
    std::string_view file_;
    bool told_ = false;
};
}  // namespace

bool DataFile::Impl::holdAndRead(std::int64_t pos, KeyValue* cursorValue, int cursorKey) {
    holdArmed = false;
    // Waiting without a limit lasts until an abandoned hold is cleared, at the lock time-out;
    // where holds die with their station's connection, a hold still there is not abandoned.
    const double unlimited =
        engine->holdsDieWithConnection() ? nowSeconds() + env.lockTimeout() : std::numeric_limits<double>::infinity();
    const double deadline = holdLimit < 0 ? unlimited : nowSeconds() + static_cast<double>(holdLimit);
    const double started = nowSeconds();
    WaitTold told(env, layout.fileName);
    const auto accept = [&](std::span<const unsigned char> sealed) { return decipher(pos, sealed, buffer); };
    for (;;) {
        if (owner().unit && owner().unitFailed) return failStorage("an earlier write of this change failed"), false;
        switch (engine->tryHold(pos, env.stationId(), env.lockTimeout(), accept)) {
        case HoldTry::Taken: break;
        case HoldTry::Gone: return fail(RECORD_NOT_FOUND), false;
        case HoldTry::Refused: return false;  // damaged: the error is set
        case HoldTry::Failed: return failStorage(), false;
        case HoldTry::HeldByOther: {
            const double now = nowSeconds();
            if (now >= deadline) return fail(RECORD_HELD), false;
            told.waited(now - started);
            const double wait = std::min(RETRY_SECONDS, deadline - now);
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            continue;
        }
        }
        heldHere.insert(pos);
        if (cursorValue) {
            if (cursorKey == RECORD_ORDER) {
                cursorValue->number = pos;
            } else {
                const KeyDesc& k = layout.keys[static_cast<std::size_t>(cursorKey)];
                keyValueOf(layout.fields[k.field], k, buffer, *cursorValue, true);
            }
        }
        return true;
    }
}

bool DataFile::Impl::mayWrite(std::int64_t pos, bool& failed) {
    const bool allowed = engine->mayWrite(pos, env.stationId(), heldHere.count(pos) > 0, env.lockTimeout(), failed);
    if (failed) failStorage();
    return allowed;
}

void DataFile::Impl::releaseAll() {
    if (heldHere.empty()) return;
    if (!engine->releaseAll(env.stationId(), heldHere)) return failStorage();
    heldHere.clear();
}

void DataFile::hold(int limitSeconds) {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    d.holdArmed = true;
    d.holdLimit = limitSeconds;
    d.ok();
}

void DataFile::release() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    d.holdArmed = false;
    d.ok();
    d.releaseAll();
}

}  // namespace zor::files
