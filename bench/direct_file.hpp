#pragma once
// The floor of the benchmarks: a data file read with SQLite and libsodium alone, as the file
// format lays it out (records(pos, body, k_<KEY>...), an index ix_<KEY> per key, bodies
// sealed with XChaCha20-Poly1305 under the prefix and position), with no file layer between.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor::bench {

class DirectFile {
public:
    DirectFile(const std::string& path, const std::string& password);
    ~DirectFile();
    DirectFile(const DirectFile&) = delete;
    DirectFile& operator=(const DirectFile&) = delete;

    int recordLength() const { return recordLength_; }

    // Every record in the order of a key (value, then position), deciphered; perRecord(pos,
    // plain) sees each. The number of records read.
    template <class F>
    std::int64_t scan(const std::string& keyName, F&& perRecord) {
        sqlite3_stmt* stmt = prepare("SELECT pos, body FROM records INDEXED BY ix_" + keyName + " WHERE k_" + keyName +
                                     " IS NOT NULL ORDER BY k_" + keyName + ", pos");
        std::int64_t n = 0;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const std::int64_t pos = sqlite3_column_int64(stmt, 0);
            decipher(pos, sqlite3_column_blob(stmt, 1), sqlite3_column_bytes(stmt, 1), plain_.data());
            perRecord(pos, plain_.data());
            ++n;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        return n;
    }

    // The records of the key's lower half (its values below the value in the middle of the key
    // order) or of its upper half, read in the key's order and deciphered: two connections
    // scanning one half each on two threads is the least time two cores take to read and
    // decipher the file. The number of records read.
    std::int64_t scanHalf(const std::string& keyName, bool upper);
    // The value in the middle of the key order (found once; scanHalf finds it if not yet).
    sqlite3_value* middleOf(const std::string& keyName);

    // The first record whose key holds value, deciphered; nullptr when none does.
    const unsigned char* lookup(const std::string& keyName, std::int64_t value);

private:
    sqlite3_stmt* prepare(const std::string& sql);
    void decipher(std::int64_t pos, const void* sealed, int size, unsigned char* out);

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_value*> middles_;
    std::string prefix_;
    int recordLength_ = 0;
    unsigned char key_[32] = {};
    std::vector<unsigned char> plain_, lookedUp_;  // a look-up inside a scan keeps the scan's record
    std::map<std::string, sqlite3_stmt*> lookups_;
};

}  // namespace zor::bench
