#pragma once
// Argon2id cost of the owner-password key. The standard cost keeps the derivation's memory
// well below what a report may use in all (64 MB); the minimum is for tests only. A file
// records the cost it was created with, so it always opens the same way.
#include <cstdint>

namespace zor::files {

struct KdfCost {
    std::uint64_t ops;
    std::uint64_t memBytes;
    static KdfCost standard();
    static KdfCost minimum();
    // Whether this system could have written the cost: from the minimum to the standard in
    // both measures. Anything else is not a file of ours (and could take hours or a gigabyte).
    bool writable() const;
    friend bool operator==(const KdfCost&, const KdfCost&) = default;
};

}  // namespace zor::files
