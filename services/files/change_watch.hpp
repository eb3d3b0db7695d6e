#pragma once
// Tells cheaply whether another connection may have committed to a WAL file since the last
// look, so that a read served from memory (read-ahead, read cache) need not start an SQLite
// read transaction: that costs two lock calls and a stat, several microseconds, per read.
// Every commit rewrites the wal-index header in the shared-memory file (a documented part of
// SQLite's WAL format); while the header is as last seen, nothing was committed. When it
// differs the caller asks SQLite itself (PRAGMA data_version).
#include <atomic>
#include <cstddef>
#include <cstdint>

struct sqlite3;

namespace zor::files {

class ChangeWatch {
public:
    void attach(sqlite3* db);  // after the connection has read the file in WAL mode
    void detach();             // before the connection closes or leaves WAL mode
    // false when the header may have changed since remember(), or when not attached
    bool unchanged() const {
        if (header_ == nullptr || !remembered_) return false;
        std::uint64_t differs = 0;
        for (std::size_t i = 0; i < HEADER_WORDS; ++i) differs |= header_[i] ^ seen_[i];
        std::atomic_thread_fence(std::memory_order_acquire);
        return differs == 0;
    }
    void remember();

private:
    // Read as 64-bit words (the region is page-aligned shared memory): every read from memory
    // asks this, so it is a handful of loads.
    static constexpr std::size_t HEADER_WORDS = 6;  // the first copy of the header, 48 bytes
    const volatile std::uint64_t* header_ = nullptr;
    std::uint64_t seen_[HEADER_WORDS] = {};
    bool remembered_ = false;
};

}  // namespace zor::files
