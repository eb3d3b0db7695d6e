/*
 * Finds the wal-index header in SQLite's shared memory and keeps a copy of it to compare with.
 * attach() drops what was held before, maps the first region and keeps its address only when the
 * version word matches. remember() then copies the header's words, and unchanged() compares that
 * copy with the live ones, so it needs both calls first.
 */
#include "services/files/change_watch.hpp"

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>

namespace zor::files {
namespace {

constexpr int WAL_INDEX_REGION = 32768;
constexpr std::uint32_t WAL_INDEX_VERSION = 3007000;

void copyHeader(const volatile std::uint64_t* from, std::uint64_t* to, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    std::atomic_thread_fence(std::memory_order_acquire);
}

}  // namespace

void ChangeWatch::attach(sqlite3* db) {
    detach();
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->iVersion < 2 || file->pMethods->xShmMap == nullptr)
        return;
    volatile void* region = nullptr;
    // The fourth argument forbids creating the region: a file without a wal-index yet gives
    // SQLITE_OK with a null region, and the watch stays detached.
    if (file->pMethods->xShmMap(file, 0, WAL_INDEX_REGION, 0, &region) != SQLITE_OK || region == nullptr) return;
    const auto* header = static_cast<const volatile std::uint64_t*>(region);
    std::uint64_t first;
    copyHeader(header, &first, 1);
    std::uint32_t v;
    std::memcpy(&v, &first, sizeof v);   // the version, first, in the machine's byte order
    if (v != WAL_INDEX_VERSION) return;  // a format this code does not know: always ask SQLite
    header_ = header;
}

void ChangeWatch::detach() {
    header_ = nullptr;
    remembered_ = false;
}

void ChangeWatch::remember() {
    if (header_ == nullptr) return;
    copyHeader(header_, seen_, HEADER_WORDS);
    remembered_ = true;
}

}  // namespace zor::files
