// The functions of the PostgreSQL client library the system calls, each going to the library
// opened on first use. A call the system starts to make needs its line here.
#include "services/files/postgresql_client.hpp"

#include <libpq-fe.h>

#include "services/process/library_on_use.hpp"

namespace zor::files {
namespace {

// The one library object behind all the forwarding functions below and the load check. Being a
// static inside a function, it is constructed at the first call, even if that comes from the
// start-up code of another source file, and C++ lets only one thread construct it while others
// wait. The using declaration further down brings this function to global scope, where the
// forwarders must stand to match the declarations of libpq-fe.h.
process::LibraryOnUse& libpq() {
    // The 5 is the library's binary interface number, not its release. Later releases kept it
    // while adding functions, such as those for pipeline mode, so the file name alone does not
    // show that every function listed below is present. The second argument is the wording for
    // people.
    static process::LibraryOnUse library("libpq.so.5", "the PostgreSQL client library");
    // Handed out by reference, so that every caller works on the same object and its state.
    return library;
}

}  // namespace

// Asks the same object the forwarders use, so the answer is about the very library that later
// calls go to. A caller can thus learn of a missing client library, with the reason, before making
// its first PQ call.
bool postgresqlClientLoads(std::string& why) { return libpq().loads(why); }

}  // namespace zor::files

using zor::files::libpq;

// clang-format off
ZOR_CALL_ON_USE(libpq(), PGconn*, PQconnectStartParams, (const char* const* keywords, const char* const* values, int expandDbname), (keywords, values, expandDbname))
ZOR_CALL_ON_USE(libpq(), PostgresPollingStatusType, PQconnectPoll, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), PQconninfoOption*, PQconninfo, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), void, PQconninfoFree, (PQconninfoOption* options), (options))
ZOR_CALL_ON_USE(libpq(), PGconn*, PQconnectdbParams, (const char* const* keywords, const char* const* values, int expandDbname), (keywords, values, expandDbname))
ZOR_CALL_ON_USE(libpq(), void, PQfinish, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), ConnStatusType, PQstatus, (const PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), char*, PQerrorMessage, (const PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), int, PQsocket, (const PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), PQnoticeProcessor, PQsetNoticeProcessor, (PGconn* conn, PQnoticeProcessor proc, void* arg), (conn, proc, arg))
ZOR_CALL_ON_USE(libpq(), PGresult*, PQexec, (PGconn* conn, const char* query), (conn, query))
ZOR_CALL_ON_USE(libpq(), int, PQsendQuery, (PGconn* conn, const char* query), (conn, query))
ZOR_CALL_ON_USE(libpq(), PGresult*, PQexecPrepared, (PGconn* conn, const char* name, int nParams, const char* const* values, const int* lengths, const int* formats, int resultFormat), (conn, name, nParams, values, lengths, formats, resultFormat))
ZOR_CALL_ON_USE(libpq(), int, PQsendQueryPrepared, (PGconn* conn, const char* name, int nParams, const char* const* values, const int* lengths, const int* formats, int resultFormat), (conn, name, nParams, values, lengths, formats, resultFormat))
ZOR_CALL_ON_USE(libpq(), PGresult*, PQgetResult, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), int, PQenterPipelineMode, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), int, PQexitPipelineMode, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), int, PQpipelineSync, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), int, PQsendPrepare, (PGconn* conn, const char* name, const char* query, int nParams, const Oid* types), (conn, name, query, nParams, types))
ZOR_CALL_ON_USE(libpq(), int, PQisBusy, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), int, PQconsumeInput, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), PGnotify*, PQnotifies, (PGconn* conn), (conn))
ZOR_CALL_ON_USE(libpq(), ExecStatusType, PQresultStatus, (const PGresult* res), (res))
ZOR_CALL_ON_USE(libpq(), char*, PQresultErrorField, (const PGresult* res, int field), (res, field))
ZOR_CALL_ON_USE(libpq(), int, PQntuples, (const PGresult* res), (res))
ZOR_CALL_ON_USE(libpq(), char*, PQcmdTuples, (PGresult* res), (res))
ZOR_CALL_ON_USE(libpq(), int, PQgetisnull, (const PGresult* res, int row, int col), (res, row, col))
ZOR_CALL_ON_USE(libpq(), int, PQgetlength, (const PGresult* res, int row, int col), (res, row, col))
ZOR_CALL_ON_USE(libpq(), char*, PQgetvalue, (const PGresult* res, int row, int col), (res, row, col))
ZOR_CALL_ON_USE(libpq(), void, PQclear, (PGresult* res), (res))
ZOR_CALL_ON_USE(libpq(), void, PQfreemem, (void* ptr), (ptr))
ZOR_CALL_ON_USE(libpq(), PQconninfoOption*, PQconninfoParse, (const char* conninfo, char** errmsg), (conninfo, errmsg))
// clang-format on
