#pragma once
// A statement run straight on the server, behind the file layer's back, as someone with the
// database's rights could: to look at what is there, or to damage it.
#include <libpq-fe.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zor::testing {

// The first column of the first row ("" when there is none); throws when the statement fails.
inline std::string pgValue(const std::string& connection, const std::string& sql) {
    PGconn* conn = PQconnectdb(connection.c_str());
    PGresult* r = PQexec(conn, sql.c_str());
    const auto status = PQresultStatus(r);
    const bool ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    const std::string value = ok ? (PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "") : PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    if (!ok) throw std::runtime_error(sql + ": " + value);
    return value;
}

// Flips a byte of the sealed body of the record at pos in a table ("ACCOUNTS.DAT:records"),
// so that it no longer opens.
inline void damageOnServer(const std::string& connection, const std::string& schema, const std::string& table,
                           std::int64_t pos) {
    const std::string affected = pgValue(
        connection, "WITH d AS (UPDATE \"" + schema + "\".\"" + table +
                        "\" SET body = set_byte(body, 30, get_byte(body, 30) # 1) WHERE pos = " + std::to_string(pos) +
                        " RETURNING pos) SELECT count(*) FROM d");
    if (affected != "1") throw std::runtime_error(table + ": no record " + std::to_string(pos));
}

}  // namespace zor::testing
