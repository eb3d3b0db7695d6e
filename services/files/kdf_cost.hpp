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
    friend bool operator==(const KdfCost&, const KdfCost&) = default;
};

}  // namespace zor::files
