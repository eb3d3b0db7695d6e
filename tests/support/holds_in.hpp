#pragma once
// The holds left in a data file, read straight from the file (a station's own view of its
// holds could hide one it forgot).
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "support/station_fixture.hpp"

namespace zor::testing {

// Rows of a data file's holds table; -1 when the file cannot be read.
inline int holdsIn(const DataDir& dir, const char* fileName) {
    if (dir.storage().engine == files::Storage::Engine::Postgresql) {
        PGconn* conn = PQconnectdb(dir.storage().connection.c_str());
        const std::string table = std::string("\"") + dir.storage().schema + "\".\"" + fileName + ":holds\"";
        PGresult* r = PQexec(conn, ("SELECT count(*) FROM " + table).c_str());
        const int count = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        PQfinish(conn);
        return count;
    }
    sqlite3* db = nullptr;
    const std::string path = (dir.path() / fileName).string();
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM holds", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

}  // namespace zor::testing
