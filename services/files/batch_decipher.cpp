#include "services/files/batch_decipher.hpp"

#include <sodium.h>

#include <algorithm>
#include <limits>

namespace zor::files {

BatchDecipher::~BatchDecipher() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            leave_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
    if (lines_) sodium_memzero(lines_.get(), lineCount_ * LINE);
}

void BatchDecipher::start(std::size_t count, std::size_t imageSize, Job job) {
    stop();
    if (count == 0) return;
    if (count > capacity_ || imageSize != imageSize_) {
        if (lines_) sodium_memzero(lines_.get(), lineCount_ * LINE);
        imageSize_ = imageSize;
        flagOffset_ = (imageSize + alignof(std::uint32_t) - 1) / alignof(std::uint32_t) * alignof(std::uint32_t);
        stride_ = (flagOffset_ + sizeof(std::uint32_t) + LINE - 1) / LINE * LINE;
        capacity_ = std::max(count, capacity_);
        lineCount_ = capacity_ * (stride_ / LINE);
        lines_ = std::make_unique<Line[]>(lineCount_);  // zeroed: every row sealed in every batch
    }
    // The numbers only grow, so no row's state names this batch yet; once they would run out
    // (after a thousand million batches), every row is sealed again and they start over.
    if (++batchNumber_ > std::numeric_limits<std::uint32_t>::max() / STATES - 1) {
        for (std::size_t i = 0; i < capacity_; ++i) flag(i).store(0, std::memory_order_relaxed);
        batchNumber_ = 1;
    }
    job_ = std::move(job);
    count_ = count;
    callerAt_.store(0, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_one();
}

void BatchDecipher::stop() {
    if (count_ == 0) return;
    leave_.store(true, std::memory_order_relaxed);
    {
        std::unique_lock lock(mutex_);
        pending_ = false;  // not picked up yet: never will be
        idle_.wait(lock, [this] { return !busy_; });
    }
    leave_.store(false, std::memory_order_relaxed);
    count_ = 0;
    job_ = nullptr;
}

BatchDecipher::Claim BatchDecipher::claim(std::size_t i) {
    callerAt_.store(i, std::memory_order_relaxed);
    const auto f = flag(i);
    std::uint32_t seen = f.load(std::memory_order_acquire);
    for (;;) {
        if (seen == state(Done)) return Claim::Ready;
        if (seen == state(Broken) || seen == state(Callers)) return Claim::Mine;
        // Sealed, or half done by the worker: the caller takes it.
        if (f.compare_exchange_weak(seen, state(Callers), std::memory_order_relaxed, std::memory_order_acquire))
            return Claim::Mine;
    }
}

void BatchDecipher::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_) return;
        pending_ = false;
        busy_ = true;
        const std::size_t count = count_;
        const std::uint32_t working = state(Working);
        lock.unlock();
        // Rows jumped over are done on a later pass, while the caller has not reached them.
        while (pass(count, working)) {
        }
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

bool BatchDecipher::pass(std::size_t count, std::uint32_t working) {
    const std::uint32_t done = working - Working + Done, broken = working - Working + Broken;
    bool jumped = false;
    for (std::size_t i = 0; i < count && !leave_.load(std::memory_order_relaxed); ++i) {
        // Looked at now and then only: the caller writes it for every row.
        if (i % LEAD == 0) i = std::max(i, callerAt_.load(std::memory_order_relaxed) + LEAD);
        if (i >= count) break;
        const auto f = flag(i);
        std::uint32_t seen = f.load(std::memory_order_relaxed);
        if (seen - working < STATES) continue;  // marked in this batch already, by either
        if (!f.compare_exchange_strong(seen, working, std::memory_order_relaxed)) continue;  // the caller's now
        const std::uint32_t finished = job_(i, slot(i)) ? done : broken;
        std::uint32_t expected = working;
        // The caller took it meanwhile: it stands at this row, so go on well past it.
        if (!f.compare_exchange_strong(expected, finished, std::memory_order_release, std::memory_order_relaxed)) {
            i += JUMP - 1;
            jumped = true;
        }
    }
    return jumped;
}

}  // namespace zor::files
