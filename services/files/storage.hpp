#pragma once
// Where the data files of an installation are kept: SQLite files in the data directory (the
// default), or tables in one schema of a PostgreSQL database shared by stations on several
// machines. Nothing above the file layer looks at the engine.
#include <string>

namespace zor::files {

struct Storage {
    enum class Engine { Sqlite, Postgresql } engine = Engine::Sqlite;
    std::string connection;  // libpq connection string or URI; never holds a password
    std::string schema = "zor";
};

}  // namespace zor::files
