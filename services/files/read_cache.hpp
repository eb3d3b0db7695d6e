#pragma once
// Recently read records of one file by position, and key values already looked up, bounded
// in bytes. The owner empties it whenever the file may have changed.
#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zor::files {

class ReadCache {
public:
    // Large enough for a whole accounts file (codes are 16-bit, so about 32,000 records), which
    // the reports look up by code for every order.
    explicit ReadCache(std::size_t byteBudget = 16u << 20) : budget_(byteBudget) {}

    const std::vector<unsigned char>* record(std::int64_t pos);
    void putRecord(std::int64_t pos, std::span<const unsigned char> plain);

    // pos of the first record with this key value, or 0 when the value is known to have none
    const std::int64_t* keyLookup(const std::string& keyAndValue) const;
    void putKeyLookup(const std::string& keyAndValue, std::int64_t pos);

    void clear();
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::int64_t pos;
        std::vector<unsigned char> plain;
    };
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<std::int64_t, std::list<Entry>::iterator> byPos_;
    std::unordered_map<std::string, std::int64_t> byKey_;
};

}  // namespace zor::files
