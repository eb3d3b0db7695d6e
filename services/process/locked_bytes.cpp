/*
 * Holds bytes in memory from sodium_malloc with one owner at a time; a move leaves the source null
 * and of size 0.
 */
#include "services/process/locked_bytes.hpp"

#include <sodium.h>

#include <cstring>
#include <new>
#include <utility>

namespace zor::process {

LockedBytes::LockedBytes(std::size_t size) : size_(size) {
    // A repeated sodium_init returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::bad_alloc();
    // sodium_malloc(0) still gives a fenced region, so that data() is never null.
    data_ = static_cast<unsigned char*>(sodium_malloc(size == 0 ? 1 : size));
    if (data_ == nullptr) throw std::bad_alloc();
    // sodium_malloc does not hand out zeroed memory.
    sodium_memzero(data_, size == 0 ? 1 : size);
}

LockedBytes::LockedBytes(std::string_view text) : LockedBytes(text.size()) {
    if (!text.empty()) std::memcpy(data_, text.data(), text.size());
}

LockedBytes::~LockedBytes() { sodium_free(data_); }  // wipes before it frees

LockedBytes::LockedBytes(LockedBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

LockedBytes& LockedBytes::operator=(LockedBytes&& other) noexcept {
    // Moving an object onto itself would otherwise free the bytes it is to keep.
    if (this != &other) {
        sodium_free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

}  // namespace zor::process
