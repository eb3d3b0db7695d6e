// A browse of files on a database server that is restarted under it: the next read stops
// in the stop window with the server's words, and after Enter the browse goes on, connected
// again, without the program starting over.
#include "browse_fixture.hpp"
#include "support/pg_server.hpp"

namespace zor::basefiles::testing {
namespace {

TEST(BrowseOnServer, ARestartedServerStopsTheBrowseAndEnterGoesOnConnectedAgain) {
    DataDir dir(files::Storage::Engine::Postgresql);
    HeadlessStation station{dir};
    station::Station& st = station.st;
    screen::Headless& keys = station.keys;
    const BrowseDecl decl = accountsBrowse();
    for (int code = 1; code <= 3 * decl.pageSize; ++code)
        zor::testing::addAccount(st, code, "ACCOUNT " + std::to_string(100 + code));
    auto shown = [&](const std::string& name) { return keys.grid().dump().find(name) != std::string::npos; };
    keys.then([&] {
            EXPECT_TRUE(shown("ACCOUNT 101")) << keys.dump();
            zor::testing::PgServer::shared().restart();
        })
        .key(keys::PGDN)
        .then([&] {
            EXPECT_TRUE(shown("Program Stop  'STORAGE ERROR: THE CONNECTION TO THE SERVER WAS")) << keys.dump();
            EXPECT_TRUE(shown("Press Esc to quit program, Enter to reconnect")) << keys.dump();
        })
        .key(keys::ENTER)
        .key(keys::PGDN)
        .then([&] {
            EXPECT_FALSE(shown("Program Stop")) << keys.dump();
            // The page after the one the failed read was for: the browse went on where it was.
            EXPECT_TRUE(shown("ACCOUNT " + std::to_string(100 + 2 * decl.pageSize))) << keys.dump();
        })
        .key(keys::CTRL_ESC);
    BrowseDecl run = decl;
    runBrowse(st, run);
}

}  // namespace
}  // namespace zor::basefiles::testing
