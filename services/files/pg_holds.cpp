// Holds on PostgreSQL: a session advisory lock on (the records table, the position) of the
// holding station's connection, and a row in the holds table for others to see who holds
// what. A hold ends when the station lets it go or its connection goes (a station killed or
// cut off), so a row without its lock is what a stopped station left.
#include <string>

#include "services/files/pg_engine.hpp"

namespace zor::files {

// Builds the SQL test that some session holds the advisory lock of a holds row. PostgreSQL lists a
// lock taken with two int4 keys in pg_locks with the first key in classid, the second in objid and
// objsubid 2. The caller has to bind lockSpace() as $1, as an int8, and give the holds table the
// alias passed in.
std::string PgEngine::liveLock(const std::string& holdsAlias) const {
    return "EXISTS (SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' AND l.classid = $1::int8::oid AND l.objid "
           "= " +
           holdsAlias + ".pos::oid AND l.objsubid = 2 AND l.granted)";
}

// Forgets the position before asking the server, so it is out of locked_ even when the statement
// fails.
bool PgEngine::unlock(std::int64_t pos) {
    locked_.erase(pos);
    pg::Params p;
    p.int4(lockSpace()).int4(static_cast<std::int32_t>(pos));
    return !failed(run("SELECT pg_advisory_unlock($1, $2)", p));
}

HoldTry PgEngine::tryHold(std::int64_t pos, const std::string& station, double,
                          const std::function<bool(std::span<const unsigned char>)>& accept) {
    // Session advisory locks are counted: a second lock on the same position would need a second
    // unlock, so one already in locked_ is not asked for again.
    const bool already = locked_.count(pos) > 0;
    if (!already) {
        pg::Params p;
        p.int4(lockSpace()).int4(static_cast<std::int32_t>(pos));
        pg::Result got = run("SELECT pg_try_advisory_lock($1, $2)", p);
        if (failed(got)) return HoldTry::Failed;
        if (!got.boolean(0, 0)) return HoldTry::HeldByOther;
        locked_.insert(pos);
    }
    // Takes back only what this call took. A hold the station had before stays, row and lock,
    // whatever the result.
    const auto undo = [&](HoldTry result) {
        if (already) return result;
        pg::Params p;
        p.int8(pos).text(station);
        run("DELETE FROM " + holds_ + " WHERE pos = $1 AND station = $2", p);
        unlock(pos);
        return result;
    };
    pg::Params p;
    p.int8(pos).text(station).float8(nowSeconds());
    // One round trip writes the holds row and reads the record. The INSERT runs even when the
    // SELECT finds no record, which is why Gone has a row to undo. Since the lock is ours by now,
    // a row already there for this position can be overwritten.
    pg::Result r = run("WITH h AS (INSERT INTO " + holds_ +
                           "(pos, station, stamp) VALUES($1, $2, $3) ON CONFLICT (pos) DO UPDATE SET "
                           "station = excluded.station, stamp = excluded.stamp) SELECT body FROM " +
                           records_ + " WHERE pos = $1",
                       p);
    if (failed(r)) return undo(HoldTry::Failed);
    if (r.rows() == 0) return undo(HoldTry::Gone);
    if (!accept(r.bytes(0, 0))) return undo(HoldTry::Refused);
    return HoldTry::Taken;
}

// Returns false both for a refusal and for a failed statement; failedCheck tells them apart. With
// the lock in locked_ only the holds row goes here, and the lock stays until holdEnded() or
// releaseAll().
bool PgEngine::mayWrite(std::int64_t pos, const std::string& station, bool hadHold, double, bool& failedCheck) {
    failedCheck = false;
    pg::Params p;
    if (locked_.count(pos)) {
        p.int8(pos).text(station);
        if (failed(run("DELETE FROM " + holds_ + " WHERE pos = $1 AND station = $2", p))) failedCheck = true;
        return !failedCheck;
    }
    // The caller had a hold, but its lock is no longer in locked_: another station may have
    // changed the record since, so the write is refused.
    if (hadHold) return false;
    // Nobody may hold it until this write commits; a row left without its lock goes.
    p.int4(lockSpace()).int4(static_cast<std::int32_t>(pos)).int8(pos);
    // The transaction lock ends by itself at commit or rollback, so nothing is added to locked_.
    // The DELETE depends on got: when another session has the lock, its row stays and the result
    // is false.
    pg::Result r = run("WITH l AS (SELECT pg_try_advisory_xact_lock($1, $2) AS got), d AS (DELETE FROM " + holds_ +
                           " WHERE pos = $3 AND (SELECT got FROM l)) SELECT got FROM l",
                       p);
    if (failed(r)) return failedCheck = true, false;
    return r.boolean(0, 0);
}

void PgEngine::holdEnded(std::int64_t pos) {
    if (locked_.count(pos)) unlock(pos);
}

bool PgEngine::releaseAll(const std::string& station, const std::unordered_set<std::int64_t>&) {
    pg::Params p;
    p.text(station);
    if (failed(run("DELETE FROM " + holds_ + " WHERE station = $1", p))) return false;
    // A copy, because unlock() erases from locked_ while the loop runs.
    const std::unordered_set<std::int64_t> held = locked_;
    bool good = true;
    // unlock() stands before good, so the remaining positions are still let go after one fails.
    for (std::int64_t pos : held) good = unlock(pos) && good;
    return good;
}

bool PgEngine::markPlaceholder(std::int64_t pos, const std::string& station, std::span<const unsigned char> sealed) {
    pg::Params lock;
    lock.int4(lockSpace()).int4(static_cast<std::int32_t>(pos));
    pg::Result got = run("SELECT pg_try_advisory_lock($1, $2)", lock);
    if (failed(got)) return false;
    if (!got.boolean(0, 0)) return failText_ = "the new record is held by another station", false;
    locked_.insert(pos);
    pending_.insert(pos);
    pg::Params p;
    // The mark of the body as first written is kept in the row, for sweepAbandoned() to tell an
    // untouched placeholder from a record filled in later.
    p.int8(pos).text(station).float8(nowSeconds()).bytes(placeholderMark(sealed));
    if (failed(run("INSERT INTO " + holds_ +
                       "(pos, station, stamp, placeholder) VALUES($1, $2, $3, $4) ON CONFLICT (pos) DO UPDATE SET "
                       "station = excluded.station, stamp = excluded.stamp, placeholder = excluded.placeholder",
                   p)))
        return false;
    link_->wrote = true;
    return true;
}

bool PgEngine::abandonedLeft(double) {
    pg::Params p;
    p.int8(lockSpace());
    pg::Result left = run("SELECT 1 FROM " + holds_ + " h WHERE NOT " + liveLock("h") + " LIMIT 1", p);
    // A failed query counts as nothing left.
    return !failed(left) && left.rows() > 0;
}

DataFile::Sweep PgEngine::sweepAbandoned(double) {
    DataFile::Sweep swept;
    pg::Params p;
    p.int8(lockSpace());
    pg::Result left = run("SELECT h.pos, h.station, h.placeholder FROM " + holds_ + " h WHERE NOT " + liveLock("h"), p);
    if (failed(left) || left.rows() == 0) return swept;
    // Best effort, as any open's: a failure leaves them for the next station to open the file.
    if (!begin()) return swept;
    bool good = true;
    for (int i = 0; good && i < left.rows(); ++i) {
        const std::int64_t pos = left.int64(i, 0);
        const std::string station = left.text(i, 1);
        if (!left.isNull(i, 2)) {
            const auto mark = left.bytes(i, 2);
            const std::vector<unsigned char> wanted(mark.begin(), mark.end());
            std::vector<unsigned char> body;
            // When the record is gone or its mark differs, it is left alone and only the holds row
            // is deleted below; neither counter moves.
            const Found found = rowAt(pos, body);
            good = found != Found::Failed;
            // Still as the add form wrote it: nobody ever filled it in.
            if (good && found == Found::Yes && placeholderMark(body) == wanted) {
                pg::Params drop;
                drop.int8(pos);
                good = !failed(run("DELETE FROM " + records_ + " WHERE pos = $1", drop));
                link_->wrote = true;
                ++swept.placeholders;
            }
        } else {
            ++swept.holds;
        }
        pg::Params drop;
        // Matching the station too spares the row of another station that took the position after
        // the list was read.
        drop.int8(pos).text(station);
        good = good && !failed(run("DELETE FROM " + holds_ + " WHERE pos = $1 AND station = $2", drop));
    }
    if (!good || !commit()) {
        rollback();
        // The rollback brought the deleted rows back, so the counts are returned as zero.
        return DataFile::Sweep{};
    }
    return swept;
}

bool PgEngine::holdsNow(std::vector<DataFile::HoldRow>& rows) {
    pg::Params p;
    p.int8(lockSpace());
    pg::Result r = run("SELECT h.pos, h.station, h.stamp, h.placeholder IS NOT NULL FROM " + holds_ + " h WHERE " +
                           liveLock("h") + " ORDER BY h.pos",
                       p);
    if (failed(r)) return false;
    // One reading of the clock serves all rows, turning stamps into ages: a stamp of 1000.0 read
    // at 1012.5 gives 12.5 seconds.
    const double now = nowSeconds();
    for (int i = 0; i < r.rows(); ++i)
        rows.push_back({static_cast<std::int32_t>(r.int64(i, 0)), r.text(i, 1), now - r.float8(i, 2), r.boolean(i, 3)});
    return true;
}

}  // namespace zor::files
