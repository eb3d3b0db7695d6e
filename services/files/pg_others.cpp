/*
 * Counts the other server sessions that bear one of the given application names, and looks again
 * until none is left or two seconds have passed. Each round first drops the statistics snapshot
 * and then counts, in that order, or a round inside a transaction could repeat the old answer.
 */
#include "services/files/pg_others.hpp"

#include <chrono>
#include <thread>

#include "services/files/errors.hpp"

namespace zor::files::pg {

namespace {
constexpr std::chrono::seconds LEAVING_STATION{2};
}

// Names travel as parameters, two of them giving "IN ($1, $2)". At least one is needed, since the
// server rejects an empty IN ().
int othersOpen(Connection& conn, const std::vector<std::string>& applicationNames, std::string& text) {
    Params p;
    std::string sql = "SELECT count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND application_name IN (";
    for (std::size_t i = 0; i < applicationNames.size(); ++i) {
        sql += (i ? ", $" : "$") + std::to_string(i + 1);
        p.text(applicationNames[i]);
    }
    sql += ")";
    const auto giveUp = std::chrono::steady_clock::now() + LEAVING_STATION;
    for (;;) {
        // The server keeps what a transaction saw of the others; each look is a fresh one.
        Result fresh = conn.script("SELECT pg_stat_clear_snapshot()");
        if (!fresh.ok()) return text = fresh.message(), STORAGE_ERROR;
        Result r = conn.run(sql, p);
        if (!r.ok()) return text = r.message(), STORAGE_ERROR;
        if (r.int64(0, 0) == 0) return OK;
        // Tested after the count, so at least one look is made, and one more can follow a sleep
        // that runs past the deadline. The text is emptied because this result is no server error.
        if (std::chrono::steady_clock::now() >= giveUp) return text.clear(), EXCLUSIVE_ACCESS;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace zor::files::pg
