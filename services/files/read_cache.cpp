#include "services/files/read_cache.hpp"

namespace zor::files {
namespace {
constexpr std::size_t ENTRY_OVERHEAD = 64;
}

const std::vector<unsigned char>* ReadCache::record(std::int64_t pos) {
    auto found = byPos_.find(pos);
    if (found == byPos_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->plain;
}

void ReadCache::putRecord(std::int64_t pos, std::span<const unsigned char> plain) {
    if (auto found = byPos_.find(pos); found != byPos_.end()) {
        found->second->plain.assign(plain.begin(), plain.end());
        order_.splice(order_.begin(), order_, found->second);
        return;
    }
    const std::size_t cost = plain.size() + ENTRY_OVERHEAD;
    if (cost > budget_) return;
    while (bytes_ + cost > budget_ && !order_.empty()) {
        bytes_ -= order_.back().plain.size() + ENTRY_OVERHEAD;
        byPos_.erase(order_.back().pos);
        order_.pop_back();
    }
    order_.push_front(Entry{pos, {plain.begin(), plain.end()}});
    byPos_[pos] = order_.begin();
    bytes_ += cost;
}

const std::int64_t* ReadCache::keyLookup(const std::string& keyAndValue) const {
    auto found = byKey_.find(keyAndValue);
    return found == byKey_.end() ? nullptr : &found->second;
}

void ReadCache::putKeyLookup(const std::string& keyAndValue, std::int64_t pos) {
    // The look-ups are small; dropping them all now and then keeps them bounded.
    if (byKey_.size() * (keyAndValue.size() + ENTRY_OVERHEAD) > budget_ / 4) byKey_.clear();
    byKey_[keyAndValue] = pos;
}

void ReadCache::clear() {
    order_.clear();
    byPos_.clear();
    byKey_.clear();
    bytes_ = 0;
}

}  // namespace zor::files
