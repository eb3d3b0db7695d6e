#pragma once
// The demo company's random source: the same seed gives the same company on every machine
// (the standard library's distributions differ between implementations, so none is used).
#include <cstdint>
#include <span>

namespace zor::admin {

// clang-format off
class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::int64_t below(std::int64_t n) { return n <= 0 ? 0 : static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(n)); }
    std::int64_t between(std::int64_t lo, std::int64_t hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }
    template <class T> const T& pick(std::span<const T> items) { return items[static_cast<std::size_t>(below(static_cast<std::int64_t>(items.size())))]; }

private:
    // clang-format on
    std::uint64_t state_;
};

}  // namespace zor::admin
