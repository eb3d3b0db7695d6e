// What stopped stations leave in a file's holds table, cleared when a station opens the file:
// holds older than the lock time-out, and the blank record an add form wrote (its placeholder)
// when the station that wrote it is gone and the record was never filled in.
#include <signal.h>
#include <sodium.h>
#include <sqlite3.h>

#include <cerrno>
#include <charconv>

#include "services/files/data_file_impl.hpp"

namespace zor::files {
namespace {

// A station's id begins with its process id ("P1234-..."); the files of one installation are
// shared by processes of one machine only (the log's shared memory needs that), so a process
// that is not there has stopped for good.
bool stationGone(const std::string& station) {
    if (station.size() < 2 || station[0] != 'P') return false;
    long pid = 0;
    const auto [end, ec] = std::from_chars(station.data() + 1, station.data() + station.size(), pid);
    if (ec != std::errc() || end == station.data() + 1 || *end != '-' || pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::vector<unsigned char> placeholderMark(std::span<const unsigned char> sealed) {
    std::vector<unsigned char> mark(crypto_generichash_BYTES);
    crypto_generichash(mark.data(), mark.size(), sealed.data(), sealed.size(), nullptr, 0);
    return mark;
}

bool DataFile::Impl::hasPlaceholderColumn() {
    Stmt info;
    return info.prepare(db.get(), "SELECT 1 FROM pragma_table_info('" + holdsTable + "') WHERE name = 'placeholder'") ==
               SQLITE_OK &&
           info.step() == SQLITE_ROW;
}

bool DataFile::Impl::ensurePlaceholderColumn() {
    return hasPlaceholderColumn() || db.exec("ALTER TABLE " + holdsTable + " ADD COLUMN placeholder BLOB") == SQLITE_OK;
}

void DataFile::Impl::sweepAbandoned() {
    swept = Sweep{};
    const bool marks = hasPlaceholderColumn();
    const double expiredBefore = nowSeconds() - env.lockTimeout();
    {
        // Most opens find nothing to clear: they look first, so as not to write.
        Stmt look;
        if (look.prepare(db.get(), "SELECT 1 FROM " + holdsTable + " WHERE stamp < ?1" +
                                       (marks ? " OR placeholder IS NOT NULL" : "") + " LIMIT 1") != SQLITE_OK)
            return;
        sqlite3_bind_double(look.get(), 1, expiredBefore);
        if (look.step() != SQLITE_ROW) return;
    }
    // Best effort: a file another station is writing to, or one on a read-only disk, is
    // swept by the next station that opens it.
    db.setBusyTimeout(200);
    if (db.exec("BEGIN IMMEDIATE") != SQLITE_OK) return db.setBusyTimeout(std::max(1, env.lockTimeout()) * 1000);
    bool good = true;
    {
        Stmt expired;
        good = expired.prepare(db.get(), "DELETE FROM " + holdsTable + " WHERE " +
                                             (marks ? "placeholder IS NULL AND " : "") + "stamp < ?1") == SQLITE_OK;
        if (good) {
            sqlite3_bind_double(expired.get(), 1, expiredBefore);
            good = expired.step() == SQLITE_DONE;
            swept.holds = db.changes();
        }
    }
    struct Mark {
        std::int64_t pos;
        std::vector<unsigned char> hash;
    };
    std::vector<Mark> gone;
    if (good && marks) {
        Stmt list;
        good = list.prepare(db.get(), "SELECT pos, station, placeholder FROM " + holdsTable +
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
        good = body.prepare(db.get(), "SELECT body FROM " + recordsTable + " WHERE pos = ?1") == SQLITE_OK &&
               dropRecord.prepare(db.get(), "DELETE FROM " + recordsTable + " WHERE pos = ?1") == SQLITE_OK &&
               dropMark.prepare(db.get(), "DELETE FROM " + holdsTable + " WHERE pos = ?1") == SQLITE_OK;
        if (!good) break;
        body.bindInt(1, m.pos);
        const int rc = body.step();
        // Still as the add form wrote it: nobody ever filled it in.
        const bool blank = rc == SQLITE_ROW && placeholderMark(body.columnBlob(0)) == m.hash;
        body.reset();
        if (blank) {
            dropRecord.bindInt(1, m.pos);
            good = dropRecord.step() == SQLITE_DONE;
            ++swept.placeholders;
        }
        dropMark.bindInt(1, m.pos);
        good = good && dropMark.step() == SQLITE_DONE;
    }
    if (!good || db.exec("COMMIT") != SQLITE_OK) {
        db.exec("ROLLBACK");
        swept = Sweep{};
    }
    db.setBusyTimeout(std::max(1, env.lockTimeout()) * 1000);
}

bool DataFile::Impl::markPlaceholder(std::int64_t pos) {
    if (!ensurePlaceholderColumn()) return failStorage(0), false;
    Stmt mark;
    if (mark.prepare(db.get(), "INSERT OR REPLACE INTO " + holdsTable +
                                   "(pos, station, stamp, placeholder) VALUES(?1, ?2, ?3, ?4)") != SQLITE_OK)
        return failStorage(0), false;
    mark.bindInt(1, pos);
    mark.bindText(2, env.stationId());
    sqlite3_bind_double(mark.get(), 3, nowSeconds());
    mark.bindBlob(4, placeholderMark(sealScratch));
    if (mark.step() != SQLITE_DONE) return failStorage(0), false;
    return true;
}

DataFile::Sweep DataFile::lastSweep() const { return impl_->swept; }

std::vector<DataFile::HoldRow> DataFile::holdsNow() {
    Impl& d = *impl_;
    std::vector<HoldRow> rows;
    if (!d.open) return d.fail(FILE_NOT_OPEN), rows;
    Stmt list;
    if (list.prepare(d.db.get(), "SELECT pos, station, stamp, placeholder IS NOT NULL FROM " + d.holdsTable +
                                     " ORDER BY pos") != SQLITE_OK)
        return d.failStorage(0), rows;
    const double now = nowSeconds();
    int rc;
    while ((rc = list.step()) == SQLITE_ROW)
        rows.push_back({static_cast<std::int32_t>(list.columnInt(0)), list.columnText(1),
                        now - sqlite3_column_double(list.get(), 2), list.columnInt(3) != 0});
    if (rc != SQLITE_DONE) return d.failStorage(rc), std::vector<HoldRow>{};
    d.ok();
    return rows;
}

}  // namespace zor::files
