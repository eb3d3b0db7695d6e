// Holds in an SQLite file: a row in `holds` per held record, with the holding station and when
// it was taken. A hold older than the lock time-out is treated as abandoned by whoever meets
// it; the placeholders of stopped stations are cleared when a station opens the file.
#include <signal.h>
#include <sqlite3.h>

#include <cerrno>
#include <charconv>

#include "services/files/schema.hpp"
#include "services/files/sqlite_engine.hpp"

namespace zor::files {
namespace {

// A station's id begins with its process id ("P1234-..."); the SQLite files of one
// installation are shared by processes of one machine only (the log's shared memory needs
// that), so a process that is not there has stopped for good.
bool stationGone(const std::string& station) {
    if (station.size() < 2 || station[0] != 'P') return false;
    long pid = 0;
    // For "P1234-7" pid becomes 1234 and end stops at the '-'. If the digits run to the end of the
    // id, *end reads the string's closing NUL and the test fails. An id that does not parse counts
    // as not gone, so its placeholder stays.
    const auto [end, ec] = std::from_chars(station.data() + 1, station.data() + station.size(), pid);
    if (ec != std::errc() || end == station.data() + 1 || *end != '-' || pid <= 0) return false;
    // Signal 0 sends nothing and only checks that the process exists. EPERM means it runs under
    // another user, so only ESRCH counts as gone. The pid must be positive because kill() takes
    // zero and negative values as process groups.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

// True only for another station's hold that is younger than lockTimeout. An expired one is deleted
// on the way, and if that fails the result is false with failed set, so callers look at failed
// first.
bool SqliteEngine::heldByOther(std::int64_t pos, const std::string& station, double lockTimeout, bool& failed) {
    failed = false;
    if (!prepared(sHoldOf_, "SELECT station, stamp FROM " + holdsTable_ + " WHERE pos = ?1"))
        return failed = true, false;
    std::string holder;
    double stamp = 0;
    {
        // The scope ends the read before the DELETE below; holder and stamp are copied out because
        // the reset would take them away.
        StmtScope scope(sHoldOf_);
        sHoldOf_.bindInt(1, pos);
        const int rc = sHoldOf_.step();
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) return failed = true, false;
        holder = sHoldOf_.columnText(0);
        stamp = sqlite3_column_double(sHoldOf_.get(), 1);
    }
    if (holder == station) return false;
    // With a time-out of 60, a hold taken 40 seconds ago still counts, while one exactly 60
    // seconds old has expired.
    if (nowSeconds() - stamp < lockTimeout) return true;
    if (!prepared(sHoldClear_, "DELETE FROM " + holdsTable_ + " WHERE pos = ?1")) return failed = true, false;
    StmtScope scope(sHoldClear_);
    sHoldClear_.bindInt(1, pos);
    if (sHoldClear_.step() != SQLITE_DONE) failed = true;
    return false;
}

HoldTry SqliteEngine::tryHold(std::int64_t pos, const std::string& station, double lockTimeout,
                              const std::function<bool(std::span<const unsigned char>)>& accept) {
    // When the station already holds the record, the conflict on pos only renews the stamp and
    // leaves a placeholder mark in place, which INSERT OR REPLACE would clear. Both statements are
    // prepared before begin(), so a failure here has nothing to roll back.
    if (!prepared(sHoldTake_, "INSERT INTO " + holdsTable_ +
                                  "(pos, station, stamp) VALUES(?1, ?2, ?3) ON CONFLICT(pos) DO UPDATE SET "
                                  "station = excluded.station, stamp = excluded.stamp") ||
        !prepared(sByPos_, "SELECT body FROM " + recordsTable_ + " WHERE pos = ?1"))
        return HoldTry::Failed;
    // Inside a unit the hold joins the unit's transaction.
    const bool own = !inTransaction();
    if (own && !begin()) return HoldTry::Failed;
    // Rolls back only a transaction begun here; rolling back a unit would also throw away its
    // earlier writes.
    const auto undo = [&](HoldTry result) {
        if (own) rollback();
        return result;
    };
    bool failed = false;
    const bool held = heldByOther(pos, station, lockTimeout, failed);
    if (failed) return undo(HoldTry::Failed);
    if (held) return undo(HoldTry::HeldByOther);
    {
        StmtScope scope(sHoldTake_);
        sHoldTake_.bindInt(1, pos);
        sHoldTake_.bindText(2, station);
        sqlite3_bind_double(sHoldTake_.get(), 3, nowSeconds());
        // The message is copied before undo, because a rollback would replace the connection's
        // error text.
        if (sHoldTake_.step() != SQLITE_DONE) return failText_ = db_.message(), undo(HoldTry::Failed);
    }
    {
        StmtScope scope(sByPos_);
        sByPos_.bindInt(1, pos);
        const int rc = sByPos_.step();
        if (rc == SQLITE_DONE) return undo(HoldTry::Gone);
        if (rc != SQLITE_ROW) return failText_ = db_.message(), undo(HoldTry::Failed);
        if (!accept(sByPos_.columnBlob(0))) return undo(HoldTry::Refused);
    }
    // Inside a unit, Taken becomes lasting only when the unit itself commits.
    return !own || commit() ? HoldTry::Taken : HoldTry::Failed;
}

bool SqliteEngine::mayWrite(std::int64_t pos, const std::string& station, bool hadHold, double lockTimeout,
                            bool& failed) {
    failed = false;
    if (!prepared(sHoldOf_, "SELECT station, stamp FROM " + holdsTable_ + " WHERE pos = ?1"))
        return failed = true, false;
    bool mine = false;
    {
        StmtScope scope(sHoldOf_);
        sHoldOf_.bindInt(1, pos);
        const int rc = sHoldOf_.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed = true, false;
        mine = rc == SQLITE_ROW && sHoldOf_.columnText(0) == station;
    }
    // The station had a hold but the row is gone or names another station: it expired and was
    // cleared or taken over. The write is refused with failed left false, since the record may
    // have changed meanwhile.
    if (hadHold && !mine) return false;
    // Without an earlier hold, only another station's live hold stands in the way.
    if (!mine) return !heldByOther(pos, station, lockTimeout, failed);
    if (!prepared(sReleaseOne_, "DELETE FROM " + holdsTable_ + " WHERE pos = ?1 AND station = ?2"))
        return failed = true, false;
    StmtScope scope(sReleaseOne_);
    sReleaseOne_.bindInt(1, pos);
    sReleaseOne_.bindText(2, station);
    if (sReleaseOne_.step() != SQLITE_DONE) failed = true;
    return true;
}

// Deletes by station, so the set of held positions is not needed. Having nothing to delete is also
// a success.
bool SqliteEngine::releaseAll(const std::string& station, const std::unordered_set<std::int64_t>&) {
    if (!prepared(sReleaseMine_, "DELETE FROM " + holdsTable_ + " WHERE station = ?1")) return false;
    StmtScope scope(sReleaseMine_);
    sReleaseMine_.bindText(1, station);
    return sReleaseMine_.step() == SQLITE_DONE;
}

// Asks the database each time, so a column added meanwhile by another station is seen. The local
// statement is finalized on return and leaves no read open in the way of the ALTER TABLE.
bool SqliteEngine::hasPlaceholderColumn() {
    Stmt info;
    return info.prepare(db_.get(), "SELECT 1 FROM pragma_table_info('" + holdsTable_ +
                                       "') WHERE name = 'placeholder'") == SQLITE_OK &&
           info.step() == SQLITE_ROW;
}

bool SqliteEngine::ensurePlaceholderColumn() {
    // Rows that exist already get NULL in the new column and so go on counting as ordinary holds.
    return hasPlaceholderColumn() ||
           db_.exec("ALTER TABLE " + holdsTable_ + " ADD COLUMN placeholder BLOB") == SQLITE_OK;
}

bool SqliteEngine::markPlaceholder(std::int64_t pos, const std::string& station,
                                   std::span<const unsigned char> sealed) {
    failText_.clear();
    if (!ensurePlaceholderColumn()) return false;
    Stmt mark;
    if (mark.prepare(db_.get(), "INSERT OR REPLACE INTO " + holdsTable_ +
                                    "(pos, station, stamp, placeholder) VALUES(?1, ?2, ?3, ?4)") != SQLITE_OK)
        return false;
    mark.bindInt(1, pos);
    mark.bindText(2, station);
    sqlite3_bind_double(mark.get(), 3, nowSeconds());
    // Keeps a mark computed from the blank record, which sweepAbandoned compares with the record's
    // body later. The temporary may end here because bindBlob copies it.
    mark.bindBlob(4, placeholderMark(sealed));
    return mark.step() == SQLITE_DONE;
}

// Only a hint that a sweep may be worthwhile: a placeholder counts even while its station is
// running, and sweepAbandoned decides. The placeholder column is named only if it exists, as the
// statement would not prepare otherwise.
bool SqliteEngine::abandonedLeft(double lockTimeout) {
    Stmt look;
    if (look.prepare(db_.get(), "SELECT 1 FROM " + holdsTable_ + " WHERE stamp < ?1" +
                                    (hasPlaceholderColumn() ? " OR placeholder IS NOT NULL" : "") + " LIMIT 1") !=
        SQLITE_OK)
        return false;
    sqlite3_bind_double(look.get(), 1, nowSeconds() - lockTimeout);
    return look.step() == SQLITE_ROW;
}

// Ordinary holds go by age, placeholders by whether their station's process is gone, however old
// they are. Everything happens in one transaction, so a failure undoes the whole sweep.
DataFile::Sweep SqliteEngine::sweepAbandoned(double lockTimeout) {
    DataFile::Sweep swept;
    // Most opens find nothing to clear: they look first, so as not to write.
    if (!abandonedLeft(lockTimeout)) return swept;
    const bool marks = hasPlaceholderColumn();
    const double expiredBefore = nowSeconds() - lockTimeout;
    // Best effort: a file another station is writing to, or one on a read-only disk, is
    // swept by the next station that opens it.
    db_.setBusyTimeout(200);
    // IMMEDIATE takes the write lock at the start, so a busy file is noticed before any work, and
    // no other station can fill in a placeholder between the comparison and the delete below.
    if (db_.exec("BEGIN IMMEDIATE") != SQLITE_OK) return restoreBusyTimeout(), swept;
    bool good = true;
    {
        Stmt expired;
        // Placeholder rows are left out: losing the mark to age alone would leave a blank record
        // that no later sweep could recognize.
        good = expired.prepare(db_.get(), "DELETE FROM " + holdsTable_ + " WHERE " +
                                              (marks ? "placeholder IS NULL AND " : "") + "stamp < ?1") == SQLITE_OK;
        if (good) {
            sqlite3_bind_double(expired.get(), 1, expiredBefore);
            good = expired.step() == SQLITE_DONE;
            swept.holds = db_.changes();
        }
    }
    struct Mark {
        std::int64_t pos;
        std::vector<unsigned char> hash;
    };
    // Collected first, so that rows are not deleted from the table while it is being read. The
    // hash is copied because its blob lasts only until the next step.
    std::vector<Mark> gone;
    if (good && marks) {
        Stmt list;
        good = list.prepare(db_.get(), "SELECT pos, station, placeholder FROM " + holdsTable_ +
                                           " WHERE placeholder IS NOT NULL") == SQLITE_OK;
        int rc = SQLITE_DONE;
        while (good && (rc = list.step()) == SQLITE_ROW)
            if (stationGone(list.columnText(1))) {
                auto hash = list.columnBlob(2);
                gone.push_back({list.columnInt(0), {hash.begin(), hash.end()}});
            }
        good = good && rc == SQLITE_DONE;
    }
    for (const Mark& m : gone) {
        if (!good) break;
        Stmt body, dropRecord, dropMark;
        good = body.prepare(db_.get(), "SELECT body FROM " + recordsTable_ + " WHERE pos = ?1") == SQLITE_OK &&
               dropRecord.prepare(db_.get(), "DELETE FROM " + recordsTable_ + " WHERE pos = ?1") == SQLITE_OK &&
               dropMark.prepare(db_.get(), "DELETE FROM " + holdsTable_ + " WHERE pos = ?1") == SQLITE_OK;
        if (!good) break;
        body.bindInt(1, m.pos);
        const int rc = body.step();
        // Still as the add form wrote it: nobody ever filled it in.
        const bool blank = rc == SQLITE_ROW && placeholderMark(body.columnBlob(0)) == m.hash;
        // Only after the comparison, which still reads the blob, and before the delete, so that no
        // read of the record is open.
        body.reset();
        if (blank) {
            dropRecord.bindInt(1, m.pos);
            good = dropRecord.step() == SQLITE_DONE;
            ++swept.placeholders;
        }
        // The mark goes in every case: a record filled in since then stays as a normal record, and
        // one already deleted needs no mark.
        dropMark.bindInt(1, m.pos);
        good = good && dropMark.step() == SQLITE_DONE;
    }
    if (!good || db_.exec("COMMIT") != SQLITE_OK) {
        db_.exec("ROLLBACK");
        // Nothing was kept, so the counts must not report it.
        swept = DataFile::Sweep{};
    }
    restoreBusyTimeout();
    return swept;
}

bool SqliteEngine::holdsNow(std::vector<DataFile::HoldRow>& rows) {
    failText_.clear();
    Stmt list;
    if (list.prepare(db_.get(), "SELECT pos, station, stamp, placeholder IS NOT NULL FROM " + holdsTable_ +
                                    " ORDER BY pos") != SQLITE_OK)
        return false;
    // One clock reading serves all rows: at 1000, a stamp of 940 gives an age of 60.
    const double now = nowSeconds();
    int rc;
    while ((rc = list.step()) == SQLITE_ROW)
        rows.push_back({static_cast<std::int32_t>(list.columnInt(0)), list.columnText(1),
                        now - sqlite3_column_double(list.get(), 2), list.columnInt(3) != 0});
    // Any other code means the list broke off early; rows added before that remain in the vector.
    return rc == SQLITE_DONE;
}

}  // namespace zor::files
