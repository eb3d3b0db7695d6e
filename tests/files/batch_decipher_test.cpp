// The read-ahead worker on a batch whose rows arrive while it works: it deciphers only rows
// that have arrived, every row it marks ready holds what its job made, and a batch stopped
// early or made shorter than asked leaves the rows beyond it alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

#include "services/files/batch_decipher.hpp"

namespace zor::files::testing {
namespace {

// Rows as a seek fills them: `sealed` is written before the row is told arrived (0: not
// yet); the job "deciphers" it into the row's image and notes a row it was given before it
// was there.
struct Rows {
    explicit Rows(std::size_t n) : sealed(n) {}
    std::vector<std::atomic<int>> sealed;
    std::atomic<int> earlyReads{0};
    BatchDecipher::Job job() {
        return [this](std::size_t i, unsigned char* image) {
            const int v = sealed[i].load(std::memory_order_relaxed);
            if (v == 0) ++earlyReads;
            const int plain = -v;
            std::memcpy(image, &plain, sizeof plain);
            return v > 0;
        };
    }
};

int imageOf(const BatchDecipher& d, std::size_t i) {
    int plain;
    std::memcpy(&plain, d.image(i), sizeof plain);
    return plain;
}

// Waits (a generous while) for the worker to mark row i ready; false if it never does.
bool becomesReady(const BatchDecipher& d, std::size_t i) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d.ready(i)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

struct ArrivalCase {
    const char* what;
    std::size_t capacity;
    std::size_t rows;        // how many arrive before complete()
    std::size_t pauseEvery;  // the reading waits now and then, so the worker catches up
    std::size_t brokenRow;   // a row whose job fails (capacity: none)
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.what; }

class BatchArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(BatchArrival, TheWorkerDeciphersOnlyRowsThatArrived) {
    const ArrivalCase& c = GetParam();
    Rows rows(c.capacity);
    BatchDecipher d;
    for (int round = 0; round < 3; ++round) {  // batch after batch, as a walk goes on
        for (auto& s : rows.sealed) s.store(0, std::memory_order_relaxed);
        d.start(c.capacity, sizeof(int), rows.job());
        for (std::size_t i = 0; i < c.rows; ++i) {
            rows.sealed[i].store(i == c.brokenRow ? -1 : static_cast<int>(i) + 1 + round, std::memory_order_relaxed);
            d.arrived(i + 1);
            if (c.pauseEvery && (i + 1) % c.pauseEvery == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        d.complete(c.rows);
        // Before the caller takes a row the worker starts at the first; a worker that caught
        // up with the reading goes on once the batch is complete, unless only a few rows are
        // left (the caller takes those).
        ASSERT_TRUE(becomesReady(d, 0)) << c.what;
        if (c.rows > BatchDecipher::RESUME_FOR) {
            EXPECT_TRUE(becomesReady(d, c.rows - BatchDecipher::RESUME_FOR - 1)) << c.what;
        }
        // Whatever the worker marked ready holds what its job made of that row; a failed job
        // is never ready (the caller deciphers such a row itself and finds it damaged).
        std::size_t ready = 0;
        for (std::size_t i = 0; i < c.rows; ++i) {
            if (d.claim(i) != BatchDecipher::Claim::Ready) continue;
            ++ready;
            EXPECT_NE(i, c.brokenRow) << c.what;
            EXPECT_EQ(imageOf(d, i), -(static_cast<int>(i) + 1 + round)) << c.what << " row " << i;
        }
        d.stop();
        // Also the rows after the last that came: they never arrived.
        EXPECT_EQ(rows.earlyReads.load(), 0) << c.what << ": a row was deciphered before it arrived";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Batches, BatchArrival,
    ::testing::Values(ArrivalCase{"a full batch read straight through", 512, 512, 0, 512},
                      ArrivalCase{"the worker catches up with the reading and waits", 512, 512, 40, 512},
                      ArrivalCase{"the end of the file: fewer rows than asked", 512, 200, 0, 512},
                      ArrivalCase{"fewer rows than it takes to hand the batch over", 512, 100, 0, 512},
                      ArrivalCase{"a row that cannot be deciphered", 256, 256, 16, 77}));

// The caller leaves a batch while rows still arrive (the walk went elsewhere): the worker
// lets it go at once, and the next batch starts sealed.
TEST(BatchDecipherStop, ABatchLeftWhileItArrivesIsLetGo) {
    Rows rows(512);
    BatchDecipher d;
    d.start(512, sizeof(int), rows.job());
    for (std::size_t i = 0; i < 300; ++i) {
        rows.sealed[i].store(1, std::memory_order_relaxed);
        d.arrived(i + 1);
    }
    d.stop();
    EXPECT_FALSE(d.running());
    d.start(512, sizeof(int), rows.job());
    for (std::size_t i = 0; i < 512; ++i) EXPECT_FALSE(d.ready(i)) << i;
    d.complete(0);
    d.stop();
    EXPECT_EQ(rows.earlyReads.load(), 0);
}

}  // namespace
}  // namespace zor::files::testing
