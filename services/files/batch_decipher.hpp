#pragma once
// Deciphering of a read-ahead batch on a second thread. A long scan through NEXT spends about
// a third of its time in the cipher; while the caller formats and prints one record, a worker
// deciphers the rows after it, so that the caller mostly finds a row ready.
//
// The caller never waits for the worker: a row the worker has not finished, the caller
// deciphers itself (into its own buffer; the worker writes only the row's plain image). Each
// row is taken by one of the two: the one that marks it first. A row the caller takes from
// under the worker's hands is the only one deciphered twice; the worker then jumps past the
// caller, as it does whenever the caller catches up, and a bare scan is split between them.
// The worker touches the batch only between start() and stop(), and only rows told arrived;
// the owner fills the others meanwhile, and calls stop() before it changes or frees the rows
// it told arrived. No SQLite call is made off the owner's thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zor::files {

class BatchDecipher {
public:
    // job(i, image) deciphers row i of the batch into image (the size start() was given);
    // false when it cannot.
    using Job = std::function<bool(std::size_t, unsigned char*)>;

    BatchDecipher() = default;
    ~BatchDecipher();  // also wipes the plain images
    BatchDecipher(const BatchDecipher&) = delete;
    BatchDecipher& operator=(const BatchDecipher&) = delete;

    // A batch is handed over while it is read: start() before its first row is read (for at
    // most `capacity` rows, each with a plain image of imageSize bytes), arrived(n) as rows
    // 0..n-1 are there, complete(n) once the batch holds its n rows. The worker starts on the
    // first rows while the caller reads the rest, so that it is well ahead by the time the
    // caller takes them (a worker woken only once the whole batch is read starts late and is
    // caught up with: the caller deciphers the rows before it and after). The worker is woken
    // once a batch, or twice when it caught up with the reading before the batch was complete.
    void start(std::size_t capacity, std::size_t imageSize, Job job);
    void arrived(std::size_t n);
    void complete(std::size_t n);
    // Waits until the worker leaves the batch alone; the rows may change after.
    void stop();
    bool running() const { return running_; }

    // A worker that caught up with the reading is woken again by complete() only for this
    // many rows or more: fewer are not worth the wake (the caller deciphers them).
    static constexpr std::size_t RESUME_FOR = 64;

    enum class Claim { Ready, Mine };
    // Row i for the caller, who takes the rows in order: Ready (the worker deciphered it into
    // image(i)) or Mine (the caller deciphers it itself).
    Claim claim(std::size_t i);
    // Row i deciphered by the worker, for a row the caller took before (claim() is for the next).
    bool ready(std::size_t i) const { return flag(i).load(std::memory_order_acquire) == state(Done); }
    const unsigned char* image(std::size_t i) const { return slot(i); }

private:
    static constexpr std::size_t LEAD = 8;   // rows the worker keeps ahead of the caller
    static constexpr std::size_t JUMP = 32;  // rows it goes past the caller that took one from it
    static constexpr std::size_t LINE = 64;
    // Rows that arrive are told the worker this many at a time: the worker's look at the count
    // passes its line from the caller's core, so it is written once for several rows.
    static constexpr std::size_t ARRIVE_STEP = 8;
    // In key order the worker deciphers a row faster than the storage reads the next: handed
    // the batch once half of it is there, it is about done with what came when the rest has
    // come, and needs no second wake (handed it at the first rows, it would catch up at once
    // and wait for complete()).
    std::size_t handOverAt_ = 0;

    void work();
    void handOver(std::size_t from);  // with the lock held: the worker goes on from row `from`
    // One pass of the worker over the rows that arrived ahead of the caller, from row `from`
    // (`working`: this batch's state of that name); true when it jumped over rows that may
    // still be sealed. `end`: where it stopped for want of rows.
    bool pass(std::size_t from, std::uint32_t working, std::size_t& end);

    // Every row's image starts on a cache line of its own, and its state (the batch it was
    // deciphered for) sits right after the image, on the image's last line: the caller that
    // finds the row ready fetches that line for the copy anyway, so the state costs no line
    // passed between the two cores of its own. The caller's place is on a line of its own
    // too, apart from the worker's leave flag.
    struct alignas(LINE) Line {
        unsigned char bytes[LINE];
    };
    unsigned char* slot(std::size_t i) const { return lines_[0].bytes + i * stride_; }
    std::atomic_ref<std::uint32_t> flag(std::size_t i) const {
        return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(slot(i) + flagOffset_));
    }
    // A row's state names the batch it was marked in, so that a new batch starts with every
    // row sealed (any other number) without the caller writing each row's state.
    enum State : std::uint32_t { Working, Done, Broken, Callers, STATES };
    std::uint32_t batchNumber_ = 0;  // of the batch handed over; from 1
    std::uint32_t state(State s) const { return STATES * batchNumber_ + s; }
    std::unique_ptr<Line[]> lines_;
    std::size_t lineCount_ = 0;
    std::size_t capacity_ = 0;  // rows the lines hold
    std::size_t imageSize_ = 0, flagOffset_ = 0, stride_ = 0;
    bool running_ = false;  // from start() to stop()
    Job job_;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    bool pending_ = false, busy_ = false, quit_ = false;
    bool handedOver_ = false;  // the worker was given this batch
    bool complete_ = false;    // every row of the batch has arrived
    bool stalled_ = false;     // the worker left the batch for want of rows, at row stalledAt_
    std::size_t from_ = 0, stalledAt_ = 0;
    alignas(LINE) std::atomic<std::size_t> arrived_{0};
    alignas(LINE) std::atomic<bool> leave_{false};
    alignas(LINE) std::atomic<std::size_t> callerNext_{0};  // after the row the caller took last; 0: none yet
    std::thread worker_;
};

}  // namespace zor::files
