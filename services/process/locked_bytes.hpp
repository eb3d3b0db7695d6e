#pragma once
// Memory for a secret (a password, a key): locked so that it is never swapped out, fenced
// by guard pages, and wiped when it is freed.
#include <cstddef>
#include <string_view>

namespace zor::process {

class LockedBytes {
public:
    LockedBytes() = default;
    explicit LockedBytes(std::size_t size);  // zero-filled; std::bad_alloc when none is left
    explicit LockedBytes(std::string_view text);
    ~LockedBytes();
    LockedBytes(LockedBytes&& other) noexcept;
    LockedBytes& operator=(LockedBytes&& other) noexcept;
    LockedBytes(const LockedBytes&) = delete;
    LockedBytes& operator=(const LockedBytes&) = delete;

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::string_view text() const { return {reinterpret_cast<const char*>(data_), size_}; }

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zor::process
