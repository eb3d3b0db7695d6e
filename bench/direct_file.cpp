/*
 * Reads an enciphered data file straight through SQLite and libsodium. The constructor opens the
 * database, takes the settings from the meta table and derives the key; scans and look-ups then
 * select sealed bodies by key and pass them to decipher(), which fills a record buffer or throws.
 * Scans share one buffer and look-ups use another, so half scans running in parallel need an
 * object each.
 */
#include "bench/direct_file.hpp"

#include "services/files/sqlite_handle.hpp"

#include <sodium.h>

#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace zor::bench {
namespace {

// Argon2id is the slow part of opening; the floor, like the programs, derives once per salt.
void deriveOnce(const std::string& password, const std::vector<unsigned char>& salt, std::uint64_t ops,
                std::uint64_t mem, unsigned char* key) {
    // The lock is held through the derivation, so threads opening files with the same salt wait
    // for the first result instead of each deriving it. The table goes by salt alone: callers must
    // pass the same password and costs for a given salt.
    static std::mutex mutex;
    static std::map<std::vector<unsigned char>, std::array<unsigned char, 32>> known;
    std::lock_guard lock(mutex);
    auto it = known.find(salt);
    if (it == known.end()) {
        std::array<unsigned char, 32> k{};
        if (crypto_pwhash(k.data(), k.size(), password.data(), password.size(), salt.data(), ops,
                          static_cast<std::size_t>(mem), crypto_pwhash_ALG_ARGON2ID13) != 0)
            throw std::runtime_error("key derivation failed");
        it = known.emplace(salt, k).first;
    }
    std::memcpy(key, it->second.data(), 32);
}

}  // namespace

DirectFile::DirectFile(const std::string& path, const std::string& password) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error(path + ": " + sqlite3_errmsg(db_));
    sqlite3_busy_timeout(db_, 60000);
    // Read through a memory map, as the file layer does.
    std::error_code ec;
    const std::string mmap = "PRAGMA mmap_size=" + std::to_string(files::mapSize(std::filesystem::file_size(path, ec)));
    if (sqlite3_exec(db_, mmap.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(path + ": " + sqlite3_errmsg(db_));
    std::vector<unsigned char> salt;
    std::uint64_t ops = 0, mem = 0;
    std::optional<std::uint64_t> keyId;
    sqlite3_stmt* meta = prepare("SELECT name, value FROM meta");
    while (sqlite3_step(meta) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(meta, 0));
        if (name == "prefix") prefix_ = reinterpret_cast<const char*>(sqlite3_column_text(meta, 1));
        else if (name == "record_length") recordLength_ = sqlite3_column_int(meta, 1);
        else if (name == "kdf_ops") ops = static_cast<std::uint64_t>(sqlite3_column_int64(meta, 1));
        else if (name == "kdf_mem") mem = static_cast<std::uint64_t>(sqlite3_column_int64(meta, 1));
        else if (name == "key_id") keyId = static_cast<std::uint64_t>(sqlite3_column_int64(meta, 1));
        else if (name == "salt") {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(meta, 1));
            salt.assign(b, b + sqlite3_column_bytes(meta, 1));
        }
    }
    sqlite3_finalize(meta);
    // The key id may be absent, but these three may not, and the salt must have exactly the length
    // crypto_pwhash reads.
    if (prefix_.empty() || recordLength_ <= 0 || salt.size() != crypto_pwhash_SALTBYTES)
        throw std::runtime_error(path + " is not a data file");
    // The key derived from the password and the directory's salt; a file with a key id of its
    // own enciphers under the subkey of that id.
    deriveOnce(password, salt, ops, mem, key_);
    if (keyId) {
        unsigned char master[32];
        // The derived key is copied aside because key_ is also the output; the copy is wiped once
        // the subkey is made.
        std::memcpy(master, key_, sizeof master);
        crypto_kdf_derive_from_key(key_, sizeof key_, *keyId, "ZORDATA1", master);
        sodium_memzero(master, sizeof master);
    }
    plain_.resize(static_cast<std::size_t>(recordLength_));
    lookedUp_.resize(plain_.size());
}

DirectFile::~DirectFile() {
    // Kept statements go first, as sqlite3_close refuses a connection that still has some open.
    for (auto& [name, stmt] : lookups_) sqlite3_finalize(stmt);
    for (auto& [name, value] : middles_) sqlite3_value_free(value);
    sqlite3_close(db_);
}

sqlite3_stmt* DirectFile::prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    return stmt;
}

// A sealed body is the nonce followed by the ciphertext and its tag. The associated data is the
// prefix and then the position as eight bytes, lowest first: position 258 gives 2, 1 and six
// zeros. A body moved to another position therefore fails authentication, and one whose plain
// length differs from the record length is refused too.
void DirectFile::decipher(std::int64_t pos, const void* sealed, int size, unsigned char* out) {
    unsigned char ad[64];
    const std::size_t n = prefix_.size();
    std::memcpy(ad, prefix_.data(), n);
    for (int i = 0; i < 8; ++i)
        ad[n + static_cast<std::size_t>(i)] = static_cast<unsigned char>(static_cast<std::uint64_t>(pos) >> (8 * i));
    const auto* s = static_cast<const unsigned char*>(sealed);
    constexpr std::size_t NONCE = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    unsigned long long written = 0;
    if (size < static_cast<int>(NONCE) ||
        crypto_aead_xchacha20poly1305_ietf_decrypt(out, &written, nullptr, s + NONCE,
                                                   static_cast<unsigned long long>(size) - NONCE, ad, n + 8, s,
                                                   key_) != 0 ||
        written != plain_.size())
        throw std::runtime_error("record " + std::to_string(pos) + " cannot be deciphered");
}

// Counts the records that have this key and steps over half of them: 5 records give OFFSET 5 / 2 =
// 2, the third value. Because middle is a reference into the map, assigning it keeps the value for
// later calls.
sqlite3_value* DirectFile::middleOf(const std::string& keyName) {
    sqlite3_value*& middle = middles_[keyName];
    if (middle) return middle;
    const std::string where = " FROM records INDEXED BY ix_" + keyName + " WHERE k_" + keyName + " IS NOT NULL";
    sqlite3_stmt* count = prepare("SELECT count(*)" + where);
    const std::int64_t n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
    sqlite3_finalize(count);
    sqlite3_stmt* at = prepare("SELECT k_" + keyName + where + " ORDER BY k_" + keyName + " LIMIT 1 OFFSET ?1");
    sqlite3_bind_int64(at, 1, n / 2);
    // The column value belongs to the statement, so it is duplicated before the finalise.
    if (sqlite3_step(at) == SQLITE_ROW) middle = sqlite3_value_dup(sqlite3_column_value(at, 0));
    sqlite3_finalize(at);
    if (!middle) throw std::runtime_error("key " + keyName + " has no records");
    return middle;
}

// The lower half takes values strictly below the middle and the upper half the rest, so no record
// is read twice. Duplicates of the middle all go to the upper half: keys 1, 3, 3, 3, 9 have the
// middle 3 and split into 1 and 4 records.
std::int64_t DirectFile::scanHalf(const std::string& keyName, bool upper) {
    sqlite3_value* middle = middleOf(keyName);
    const std::string k = "k_" + keyName;
    sqlite3_stmt* stmt = prepare("SELECT pos, body FROM records INDEXED BY ix_" + keyName + " WHERE " + k +
                                 " IS NOT NULL AND " + k + (upper ? " >= ?1" : " < ?1") + " ORDER BY " + k + ", pos");
    sqlite3_bind_value(stmt, 1, middle);
    std::int64_t n = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        decipher(sqlite3_column_int64(stmt, 0), sqlite3_column_blob(stmt, 1), sqlite3_column_bytes(stmt, 1),
                 plain_.data());
        ++n;
    }
    sqlite3_finalize(stmt);
    // The loop also ends on an error; only SQLITE_DONE shows that the whole half was read.
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    return n;
}

// The pointer returned is into lookedUp_ and its record lasts until the next look-up on this
// object. Among several matches the lowest position wins. Each key's statement is prepared on
// first use and kept.
const unsigned char* DirectFile::lookup(const std::string& keyName, std::int64_t value) {
    sqlite3_stmt*& stmt = lookups_[keyName];
    if (!stmt) stmt = prepare("SELECT pos, body FROM records WHERE k_" + keyName + " = ?1 ORDER BY pos LIMIT 1");
    sqlite3_bind_int64(stmt, 1, value);
    if (sqlite3_step(stmt) != SQLITE_ROW) {
        sqlite3_reset(stmt);
        return nullptr;
    }
    decipher(sqlite3_column_int64(stmt, 0), sqlite3_column_blob(stmt, 1), sqlite3_column_bytes(stmt, 1),
             lookedUp_.data());
    sqlite3_reset(stmt);  // no read transaction stays open between look-ups
    return lookedUp_.data();
}

}  // namespace zor::bench
