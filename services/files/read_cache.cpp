#include "services/files/read_cache.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace zor::files {

ReadCache::SlotNo ReadCache::slotOf(std::int64_t pos) const {
    if (pos >= 0 && pos < DIRECT_POSITIONS) {
        const auto at = static_cast<std::size_t>(pos);
        return at < slotAt_.size() ? slotAt_[at] : NO_SLOT;
    }
    auto found = byPos_.find(pos);
    return found == byPos_.end() ? NO_SLOT : found->second;
}

void ReadCache::remember(std::int64_t pos, SlotNo slot) {
    if (pos >= 0 && pos < DIRECT_POSITIONS) {
        const auto at = static_cast<std::size_t>(pos);
        if (at >= slotAt_.size())
            slotAt_.resize(std::max(at + 1, std::min(slotAt_.size() * 2, std::size_t{1} << 16)), NO_SLOT);
        slotAt_[at] = slot;
        return;
    }
    byPos_.emplace(pos, slot);
}

void ReadCache::forget(std::int64_t pos) {
    if (pos >= 0 && pos < DIRECT_POSITIONS) {
        const auto at = static_cast<std::size_t>(pos);
        if (at < slotAt_.size()) slotAt_[at] = NO_SLOT;
        return;
    }
    byPos_.erase(pos);
}

const unsigned char* ReadCache::record(std::int64_t pos) {
    const SlotNo slot = slotOf(pos);
    if (slot == NO_SLOT) return nullptr;
    used_[slot] = 1;
    return data_.data() + std::size_t{slot} * recordBytes_;
}

// A slot for a record not cached yet: a new one while the budget allows, else the first the
// sweep finds unused (marks of the slots it passes are cleared, so it ends within one round).
ReadCache::SlotNo ReadCache::slotFor(std::int64_t pos) {
    std::size_t slot;
    if (slotPos_.size() < capacity_) {
        slot = slotPos_.size();
        slotPos_.push_back(pos);
        used_.push_back(1);
        data_.resize(slotPos_.size() * recordBytes_);
    } else {
        while (used_[hand_]) {
            used_[hand_] = 0;
            hand_ = (hand_ + 1) % capacity_;
        }
        slot = hand_;
        hand_ = (hand_ + 1) % capacity_;
        madeRoom_ = true;
        forget(slotPos_[slot]);
        slotPos_[slot] = pos;
        used_[slot] = 1;
    }
    remember(pos, static_cast<SlotNo>(slot));
    return static_cast<SlotNo>(slot);
}

void ReadCache::putRecord(std::int64_t pos, std::span<const unsigned char> plain) {
    if (plain.size() != recordBytes_) {
        clear();  // the first record (a file's records are all of one length)
        recordBytes_ = plain.size();
        capacity_ = recordBytes_ ? std::min<std::size_t>(budget_ / (recordBytes_ + ENTRY_OVERHEAD), NO_SLOT) : 0;
        // The whole block at once: growing it would copy it, and for a moment hold it twice.
        // Only the pages of slots in use become resident.
        data_.reserve(capacity_ * recordBytes_);
        slotPos_.reserve(capacity_);
        used_.reserve(capacity_);
    }
    if (capacity_ == 0 || recordBytes_ == 0) return;
    SlotNo slot = slotOf(pos);
    if (slot != NO_SLOT) used_[slot] = 1;
    else slot = slotFor(pos);
    std::memcpy(data_.data() + std::size_t{slot} * recordBytes_, plain.data(), recordBytes_);
}

ReadCache::CodeTable& ReadCache::CodeTable::operator=(CodeTable&& other) noexcept {
    if (this != &other) {
        this->~CodeTable();
        entries_ = std::exchange(other.entries_, nullptr);
    }
    return *this;
}

ReadCache::CodeTable::~CodeTable() {
    if (entries_) munmap(entries_, BYTES);
}

void ReadCache::CodeTable::make() {
    void* pages = mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    entries_ = static_cast<CodeEntry*>(pages);
}

// The pages given back read as zeroes again: only those touched since cost anything.
void ReadCache::CodeTable::reset() {
    if (entries_ && madvise(entries_, BYTES, MADV_DONTNEED) != 0) std::memset(entries_, 0, BYTES);
}

const ReadCache::CodeEntry* ReadCache::codeEntry(int key, std::int64_t code) const {
    const auto k = static_cast<std::size_t>(key);
    if (code < INT16_MIN || code > INT16_MAX || k >= byCode_.size() || byCode_[k].empty()) return nullptr;
    return &byCode_[k][static_cast<std::size_t>(code - INT16_MIN)];
}

std::optional<std::int64_t> ReadCache::keyLookup(int key, const KeyValue& value) const {
    if (isCode(value)) {
        if (const CodeEntry* e = codeEntry(key, value.number); e && e->pos != UNKNOWN) return e->pos == NONE ? 0 : e->pos;
        // not looked up, or found at a position beyond 32 bits: kept as any number
    }
    if (!value.text) {
        auto found = byNumber_.find({key, value.number});
        if (found == byNumber_.end()) return std::nullopt;
        return found->second;
    }
    std::string& k = textScratch_;
    k.assign(1, static_cast<char>(key));
    k += value.bytes;
    auto found = byText_.find(k);
    if (found == byText_.end()) return std::nullopt;
    return found->second;
}

const unsigned char* ReadCache::codeRecord(int key, std::int64_t code, std::int64_t& pos) {
    if (madeRoom_) return nullptr;
    // The entry is this cache's own: only the const look at the table is shared.
    auto* found = const_cast<CodeEntry*>(codeEntry(key, code));
    if (!found) return nullptr;
    CodeEntry& e = *found;
    if (e.pos <= 0) return nullptr;  // not looked up, or known to have no record
    if (e.slot() == NO_SLOT) e.invertedSlot = ~slotOf(e.pos);  // the record was cached after the look-up
    if (e.slot() == NO_SLOT) return nullptr;
    // No slot has been given up since the clear, so no mark has been cleared either: the
    // record's own mark needs no setting.
    pos = e.pos;
    return data_.data() + std::size_t{e.slot()} * recordBytes_;
}

void ReadCache::prefetchCodeEntry(int key, std::int64_t code) const {
    if (const CodeEntry* e = codeEntry(key, code)) __builtin_prefetch(e);
}

void ReadCache::prefetchCodeRecord(int key, std::int64_t code, std::size_t offset, std::size_t length) const {
    const CodeEntry* e = codeEntry(key, code);
    // As codeRecord(): the slot a look-up noted holds only while no slot was given up.
    if (!e || madeRoom_ || e->pos <= 0 || e->slot() == NO_SLOT || length == 0 || offset + length > recordBytes_)
        return;
    const unsigned char* bytes = data_.data() + std::size_t{e->slot()} * recordBytes_ + offset;
    constexpr std::size_t LINE = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(bytes) / LINE;
    const auto last = (reinterpret_cast<std::uintptr_t>(bytes) + length - 1) / LINE;
    for (std::uintptr_t line = first; line <= last; ++line) __builtin_prefetch(bytes + (line - first) * LINE);
}

// The look-ups are small; dropping them all now and then keeps them bounded.
void ReadCache::boundLookups(std::size_t entryBytes) {
    if ((byNumber_.size() + byText_.size()) * (entryBytes + ENTRY_OVERHEAD) > budget_ / 4) {
        byNumber_.clear();
        byText_.clear();
    }
}

void ReadCache::putKeyLookup(int key, const KeyValue& value, std::int64_t pos) {
    if (isCode(value) && pos >= 0 && pos <= INT32_MAX) {
        const auto k = static_cast<std::size_t>(key);
        if (k >= byCode_.size()) byCode_.resize(k + 1);
        if (byCode_[k].empty()) byCode_[k].make();
        byCode_[k][static_cast<std::size_t>(value.number - INT16_MIN)] = {
            pos > 0 ? static_cast<std::int32_t>(pos) : NONE, ~(pos > 0 ? slotOf(pos) : NO_SLOT)};
        return;
    }
    if (!value.text) {
        boundLookups(sizeof value.number + 1);
        byNumber_[{key, value.number}] = pos;
        return;
    }
    boundLookups(value.bytes.size() + 1);
    std::string k(1, static_cast<char>(key));
    k += value.bytes;
    byText_[std::move(k)] = pos;
}

void ReadCache::putNoCodes(int key, std::int64_t first, std::int64_t last) {
    first = std::max<std::int64_t>(first, INT16_MIN);
    last = std::min<std::int64_t>(last, INT16_MAX);
    if (first > last) return;
    const auto k = static_cast<std::size_t>(key);
    if (k >= byCode_.size()) byCode_.resize(k + 1);
    if (byCode_[k].empty()) byCode_[k].make();
    const CodeTable& codes = byCode_[k];
    for (auto code = static_cast<std::size_t>(first - INT16_MIN); code <= static_cast<std::size_t>(last - INT16_MIN); ++code)
        codes[code] = {NONE, ~NO_SLOT};
}

void ReadCache::clear() {
    data_.clear();
    slotPos_.clear();
    used_.clear();
    byPos_.clear();
    slotAt_.clear();
    byNumber_.clear();
    byText_.clear();
    for (CodeTable& codes : byCode_) codes.reset();
    hand_ = 0;
    madeRoom_ = false;
    codeMisses_ = 0;
}

}  // namespace zor::files
