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

void BatchDecipher::start(std::size_t capacity, std::size_t imageSize, Job job) {
    stop();
    if (capacity > capacity_ || imageSize != imageSize_) {
        if (lines_) sodium_memzero(lines_.get(), lineCount_ * LINE);
        imageSize_ = imageSize;
        flagOffset_ = (imageSize + alignof(std::uint32_t) - 1) / alignof(std::uint32_t) * alignof(std::uint32_t);
        stride_ = (flagOffset_ + sizeof(std::uint32_t) + LINE - 1) / LINE * LINE;
        capacity_ = std::max(capacity, capacity_);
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
    running_ = true;
    handOverAt_ = capacity / 2;
    callerNext_.store(0, std::memory_order_relaxed);
    arrived_.store(0, std::memory_order_relaxed);
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
}

void BatchDecipher::handOver(std::size_t from) {
    handedOver_ = true;
    stalled_ = false;
    from_ = from;
    pending_ = true;
}

void BatchDecipher::arrived(std::size_t n) {
    if (n % ARRIVE_STEP != 0) return;
    arrived_.store(n, std::memory_order_release);
    if (handedOver_ || n < handOverAt_) return;  // only the caller writes them
    {
        std::lock_guard lock(mutex_);
        handOver(0);
    }
    wake_.notify_one();
}

void BatchDecipher::complete(std::size_t n) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        arrived_.store(n, std::memory_order_release);
        complete_ = true;
        if (!handedOver_ && n > 0) {
            handOver(0);
            wake = true;
        } else if (stalled_ && stalledAt_ + RESUME_FOR <= n) {
            handOver(stalledAt_);
            wake = true;
        }
    }
    if (wake) wake_.notify_one();
}

void BatchDecipher::stop() {
    if (!running_) return;
    leave_.store(true, std::memory_order_relaxed);
    {
        std::unique_lock lock(mutex_);
        pending_ = false;  // not picked up yet: never will be
        idle_.wait(lock, [this] { return !busy_; });
        handedOver_ = complete_ = stalled_ = false;
    }
    leave_.store(false, std::memory_order_relaxed);
    running_ = false;
    job_ = nullptr;
}

BatchDecipher::Claim BatchDecipher::claim(std::size_t i) {
    callerNext_.store(i + 1, std::memory_order_relaxed);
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
        const std::uint32_t working = state(Working);
        std::size_t from = from_, end = from_;
        for (;;) {
            lock.unlock();
            // Rows jumped over are done on a later pass, while the caller has not reached them.
            while (pass(from, working, end)) from = 0;
            lock.lock();
            if (leave_.load(std::memory_order_relaxed)) break;
            if (end < arrived_.load(std::memory_order_relaxed)) {  // rows came while the lock was taken
                from = end;
                continue;
            }
            // Every row there is done: the batch is, or the rest comes with complete().
            if (!complete_) {
                stalled_ = true;
                stalledAt_ = end;
            }
            break;
        }
        busy_ = false;
        idle_.notify_all();
    }
}

bool BatchDecipher::pass(std::size_t from, std::uint32_t working, std::size_t& end) {
    const std::uint32_t done = working - Working + Done, broken = working - Working + Broken;
    bool jumped = false;
    std::size_t there = arrived_.load(std::memory_order_acquire);
    std::size_t i = from;
    for (; !leave_.load(std::memory_order_relaxed); ++i) {
        // Looked at now and then only: the caller writes it for every row. Before the caller
        // takes its first row (while the batch is read), the worker starts where it was sent.
        if (i % LEAD == 0)
            if (const std::size_t next = callerNext_.load(std::memory_order_relaxed)) i = std::max(i, next - 1 + LEAD);
        if (i >= there && i >= (there = arrived_.load(std::memory_order_acquire))) break;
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
    end = i;
    return jumped;
}

}  // namespace zor::files
