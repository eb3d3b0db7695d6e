/*
 * Opens the data file through SQLite itself, reads one record's stored body, changes a single bit
 * of it and writes it back under the same pos.
 */
#include "support/damage.hpp"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zor::testing {

void damageRecord(const std::filesystem::path& dataFile, std::int64_t pos) {
    sqlite3* db = nullptr;
    if (sqlite3_open(dataFile.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + dataFile.string());
    sqlite3_busy_timeout(db, 5000);
    std::vector<unsigned char> body;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT body FROM records WHERE pos = ?1", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, pos);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 0));
        body.assign(p, p + sqlite3_column_bytes(stmt, 0));
    }
    sqlite3_finalize(stmt);
    // A missing row and an empty body both end here, and back() below needs at least one byte.
    if (body.empty()) {
        sqlite3_close(db);
        throw std::runtime_error("no record " + std::to_string(pos) + " in " + dataFile.string());
    }
    // XOR with 1 turns 0x41 into 0x40 and keeps the length; a second call on the same record
    // restores the byte.
    body.back() ^= 0x01;
    sqlite3_prepare_v2(db, "UPDATE records SET body = ?2 WHERE pos = ?1", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, pos);
    sqlite3_bind_blob(stmt, 2, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // rc was saved so that the statement and connection are released before this throws.
    if (rc != SQLITE_DONE) throw std::runtime_error("cannot damage record " + std::to_string(pos));
}

}  // namespace zor::testing
