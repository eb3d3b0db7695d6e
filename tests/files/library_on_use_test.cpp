// A library opened on first use: found by its soname as the loader finds it, and a missing
// one or a missing function told by name instead of ending the program in the loader.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "services/files/postgresql_client.hpp"
#include "services/process/library_on_use.hpp"

namespace {

using zor::process::LibraryOnUse;

TEST(LibraryOnUse, FindsTheFunctionsOfAnInstalledLibrary) {
    LibraryOnUse sqlite("libsqlite3.so.0", "the storage engine");
    std::string why = "unchanged";
    EXPECT_TRUE(sqlite.loads(why));
    EXPECT_EQ(why, "");
    using Version = const char* (*)();
    const auto version = reinterpret_cast<Version>(sqlite.function("sqlite3_libversion"));
    EXPECT_STREQ(version(), sqlite3_libversion());
    try {
        sqlite.function("sqlite3_no_such_function");
        ADD_FAILURE() << "a missing function was found";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "libsqlite3.so.0 (the storage engine) has no sqlite3_no_such_function");
    }
}

TEST(LibraryOnUse, AMissingLibraryIsToldByNameAndWhatItIsFor) {
    LibraryOnUse missing("libzor-not-installed.so.1", "the frobnicator");
    std::string why;
    EXPECT_FALSE(missing.loads(why));
    EXPECT_TRUE(why.starts_with("libzor-not-installed.so.1 (the frobnicator) cannot be loaded: ")) << why;
    try {
        missing.function("frobnicate");
        ADD_FAILURE() << "a function of a missing library was found";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), why);
    }
}

TEST(LibraryOnUse, ThePostgresqlClientLoadsWhereTheTestsRun) {
    std::string why;
    EXPECT_TRUE(zor::files::postgresqlClientLoads(why)) << why;
}

}  // namespace
