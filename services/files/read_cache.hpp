#pragma once
// Recently read records of one file by position, and key values already looked up, bounded
// in bytes. The owner empties it whenever the file may have changed.
//
// A report looks up two accounts for every order, so a hit must be cheap: records sit in one
// block of fixed-size slots (a file's records all have its record length), a hit only marks
// its slot as used, and a full cache gives up the first slot not used since the sweep last
// passed it (second chance), instead of keeping a list in the order of use. Numeric key
// values are looked up without making a string of them, and 16-bit codes (what the accounts
// are looked up by) in a direct table of the key, without hashing.
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/files/key_value.hpp"

namespace zor::files {

class ReadCache {
public:
    // Large enough for a whole accounts file (codes are 16-bit, so about 32,000 records), which
    // the reports look up by code for every order.
    explicit ReadCache(std::size_t byteBudget = 16u << 20) : budget_(byteBudget) {}

    // The record image at pos, valid until the next put or clear; nullptr when not cached.
    const unsigned char* record(std::int64_t pos);
    void putRecord(std::int64_t pos, std::span<const unsigned char> plain);

    // pos of the first record with this value of the key, or 0 when the value is known to have none
    std::optional<std::int64_t> keyLookup(int key, const KeyValue& value) const;
    void putKeyLookup(int key, const KeyValue& value, std::int64_t pos);
    // No record has a code of this key from `first` to `last` (both included; clamped to codes).
    void putNoCodes(int key, std::int64_t first, std::int64_t last);
    // The record a 16-bit code of the key was found at, when the look-up and the record are
    // both cached, with its position; nullptr otherwise (keyLookup and record tell the rest).
    // One table entry leads to the record: this is the look-up a report makes per order.
    const unsigned char* codeRecord(int key, std::int64_t code, std::int64_t& pos);
    // Hints for a look-up by code a moment from now (they change nothing): the code's table
    // entry toward the processor, and then, once that is near, bytes [offset, offset + length)
    // of its record, when both are cached. A report that knows the next orders' codes saves
    // itself the wait for memory on every order.
    void prefetchCodeEntry(int key, std::int64_t code) const;
    void prefetchCodeRecord(int key, std::int64_t code, std::size_t offset, std::size_t length) const;

    // Counts a look-up by code that the cache could not answer: the count since the last clear.
    std::size_t countCodeMiss() { return ++codeMisses_; }

    void clear();
    static bool isCode(const KeyValue& v) { return !v.text && v.number >= INT16_MIN && v.number <= INT16_MAX; }
    std::size_t bytes() const { return slotPos_.size() * (recordBytes_ + ENTRY_OVERHEAD); }

private:
    static constexpr std::size_t ENTRY_OVERHEAD = 64;
    struct CodeEntry;
    const CodeEntry* codeEntry(int key, std::int64_t code) const;  // nullptr: no table of the key
    struct NumberKey {
        int key;
        std::int64_t number;
        friend bool operator==(const NumberKey&, const NumberKey&) = default;
    };
    struct NumberKeyHash {
        std::size_t operator()(const NumberKey& k) const { return std::hash<std::int64_t>()(k.number * 31 + k.key); }
    };
    using SlotNo = std::uint32_t;
    static constexpr SlotNo NO_SLOT = UINT32_MAX;
    SlotNo slotFor(std::int64_t pos);
    // Where the record at pos sits: positions of small files (an accounts file holds at most
    // 32,768 records) in a direct table, larger ones by hash.
    SlotNo slotOf(std::int64_t pos) const;
    void remember(std::int64_t pos, SlotNo slot);
    void forget(std::int64_t pos);
    static constexpr std::int64_t DIRECT_POSITIONS = 1 << 16;
    void boundLookups(std::size_t entryBytes);

    std::size_t budget_;
    std::size_t recordBytes_ = 0;  // set by the first record put
    std::size_t capacity_ = 0;     // slots the budget allows
    std::size_t hand_ = 0;         // where the sweep for a free slot goes on
    std::vector<unsigned char> data_;
    // Per slot: the position it holds, and whether it was read since the sweep last passed. The
    // marks are apart and a byte each, and the tables small, so that a hit among the slots of
    // a whole accounts file touches few cache lines besides the record's own.
    std::vector<std::int64_t> slotPos_;
    std::vector<unsigned char> used_;
    std::unordered_map<std::int64_t, SlotNo> byPos_;  // positions from DIRECT_POSITIONS on
    std::vector<SlotNo> slotAt_;                      // by position below it, NO_SLOT for none
    std::unordered_map<NumberKey, std::int64_t, NumberKeyHash> byNumber_;
    // By key: the position each 16-bit code was found at (UNKNOWN when not looked up yet) and
    // the slot its record sat in then; a key's table is made at its first look-up by a code.
    // The slots hold while no record has had to make room for another since the last clear
    // (a whole accounts file fits); positions beyond 32 bits are kept by hash instead.
    // A table is 512 kB of which a report touches the pages of the codes it looks up: it
    // starts as zeroed pages of the system's (an entry of zero bytes is UNKNOWN with no
    // slot), so neither making nor clearing it writes the whole of it.
    static constexpr std::int32_t UNKNOWN = 0;
    static constexpr std::int32_t NONE = -1;  // known to have no record
    static constexpr std::size_t CODES = 1u << 16;
    struct CodeEntry {
        std::int32_t pos;         // UNKNOWN, NONE or the position
        SlotNo invertedSlot;      // ~slot: zero is NO_SLOT
        SlotNo slot() const { return ~invertedSlot; }
    };
    class CodeTable {
    public:
        CodeTable() = default;
        CodeTable(CodeTable&& other) noexcept : entries_(std::exchange(other.entries_, nullptr)) {}
        CodeTable& operator=(CodeTable&& other) noexcept;
        ~CodeTable();
        bool empty() const { return entries_ == nullptr; }
        void make();   // CODES entries, all UNKNOWN
        void reset();  // every entry UNKNOWN again
        CodeEntry& operator[](std::size_t code) const { return entries_[code]; }

    private:
        static constexpr std::size_t BYTES = CODES * sizeof(CodeEntry);
        CodeEntry* entries_ = nullptr;
    };
    std::vector<CodeTable> byCode_;
    bool madeRoom_ = false;  // a record gave its slot up since the last clear
    std::size_t codeMisses_ = 0;
    std::unordered_map<std::string, std::int64_t> byText_;
    mutable std::string textScratch_;  // a text look-up's key, without allocating each time
};

}  // namespace zor::files
