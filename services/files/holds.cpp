// Holds: a row in `holds` per held record, with the holding station and when it was taken.
// A hold older than the lock time-out is treated as abandoned by whoever meets it.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "services/files/data_file_impl.hpp"
#include "services/files/schema.hpp"

namespace zor::files {
namespace {
constexpr double RETRY_SECONDS = 0.05;
// A hold is usually let go within moments (the other station's save); a longer wait is told.
constexpr double TELL_AFTER_SECONDS = 0.5;

// Tells the station's wait notice that a wait goes on, once, and that it is over.
class WaitTold {
public:
    WaitTold(const FileEnv& env, std::string_view file) : env_(env), file_(file) {}
    ~WaitTold() {
        if (told_) env_.waitNotice()(file_, false);
    }
    WaitTold(const WaitTold&) = delete;
    WaitTold& operator=(const WaitTold&) = delete;
    void waited(double seconds) {
        if (told_ || seconds < TELL_AFTER_SECONDS || !env_.waitNotice()) return;
        told_ = true;
        env_.waitNotice()(file_, true);
    }

private:
    const FileEnv& env_;
    std::string_view file_;
    bool told_ = false;
};
}  // namespace

bool DataFile::Impl::heldByOther(std::int64_t pos, bool& failed) {
    failed = false;
    if (!sHoldOf.ready() &&
        sHoldOf.prepare(db.get(), "SELECT station, stamp FROM " + holdsTable + " WHERE pos = ?1") != SQLITE_OK) {
        failStorage(0);
        failed = true;
        return false;
    }
    std::string station;
    double stamp = 0;
    {
        StmtScope scope(sHoldOf);
        sHoldOf.bindInt(1, pos);
        const int rc = sHoldOf.step();
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) {
            failStorage(rc);
            failed = true;
            return false;
        }
        station = sHoldOf.columnText(0);
        stamp = sqlite3_column_double(sHoldOf.get(), 1);
    }
    if (station == env.stationId()) return false;
    if (nowSeconds() - stamp < env.lockTimeout()) return true;
    if (!sHoldClear.ready() && sHoldClear.prepare(db.get(), "DELETE FROM " + holdsTable + " WHERE pos = ?1") != SQLITE_OK) {
        failStorage(0);
        failed = true;
        return false;
    }
    StmtScope scope(sHoldClear);
    sHoldClear.bindInt(1, pos);
    if (sHoldClear.step() != SQLITE_DONE) {
        failStorage(0);
        failed = true;
    }
    return false;
}

bool DataFile::Impl::holdAndRead(std::int64_t pos, KeyValue* cursorValue, int cursorKey) {
    holdArmed = false;
    const double deadline =
        holdLimit < 0 ? std::numeric_limits<double>::infinity() : nowSeconds() + static_cast<double>(holdLimit);
    if (!sHoldTake.ready() &&
        sHoldTake.prepare(db.get(), "INSERT INTO " + holdsTable + "(pos, station, stamp) VALUES(?1, ?2, ?3) ON CONFLICT(pos) DO UPDATE SET "
                                   "station = excluded.station, stamp = excluded.stamp") !=
            SQLITE_OK)
        return failStorage(0), false;
    if (!sByPos.ready() && sByPos.prepare(db.get(), "SELECT body FROM " + recordsTable + " WHERE pos = ?1") != SQLITE_OK)
        return failStorage(0), false;
    const double started = nowSeconds();
    WaitTold told(env, layout.fileName);
    for (;;) {
        if (!begin()) return false;
        bool failed = false;
        const bool held = heldByOther(pos, failed);
        if (failed) return rollback(), false;
        if (!held) {
            {
                StmtScope scope(sHoldTake);
                sHoldTake.bindInt(1, pos);
                sHoldTake.bindText(2, env.stationId());
                sqlite3_bind_double(sHoldTake.get(), 3, nowSeconds());
                if (sHoldTake.step() != SQLITE_DONE) return failStorage(0), rollback(), false;
            }
            {
                StmtScope scope(sByPos);
                sByPos.bindInt(1, pos);
                const int rc = sByPos.step();
                if (rc == SQLITE_DONE) return rollback(), fail(RECORD_NOT_FOUND), false;
                if (rc != SQLITE_ROW) return failStorage(rc), rollback(), false;
                if (!decipher(pos, sByPos.columnBlob(0), buffer)) return rollback(), false;
            }
            if (!commit()) return false;
            heldHere.insert(pos);
            if (cursorValue) {
                if (cursorKey == RECORD_ORDER) {
                    cursorValue->number = pos;
                } else {
                    const KeyDesc& k = layout.keys[static_cast<std::size_t>(cursorKey)];
                    keyValueOf(layout.fields[k.field], k, buffer, *cursorValue, true);
                }
            }
            return true;
        }
        rollback();
        const double now = nowSeconds();
        if (now >= deadline) return fail(RECORD_HELD), false;
        told.waited(now - started);
        const double wait = std::min(RETRY_SECONDS, deadline - now);
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

bool DataFile::Impl::mayWrite(std::int64_t pos, bool& failed) {
    failed = false;
    const bool hadHold = heldHere.count(pos) > 0;
    if (!sHoldOf.ready() &&
        sHoldOf.prepare(db.get(), "SELECT station, stamp FROM " + holdsTable + " WHERE pos = ?1") != SQLITE_OK) {
        failStorage(0);
        failed = true;
        return false;
    }
    bool mine = false;
    {
        StmtScope scope(sHoldOf);
        sHoldOf.bindInt(1, pos);
        const int rc = sHoldOf.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            failStorage(rc);
            failed = true;
            return false;
        }
        mine = rc == SQLITE_ROW && sHoldOf.columnText(0) == env.stationId();
    }
    if (hadHold && !mine) return false;
    if (!mine) return !heldByOther(pos, failed);
    if (!sReleaseOne.ready() &&
        sReleaseOne.prepare(db.get(), "DELETE FROM " + holdsTable + " WHERE pos = ?1 AND station = ?2") != SQLITE_OK) {
        failStorage(0);
        failed = true;
        return false;
    }
    StmtScope scope(sReleaseOne);
    sReleaseOne.bindInt(1, pos);
    sReleaseOne.bindText(2, env.stationId());
    if (sReleaseOne.step() != SQLITE_DONE) {
        failStorage(0);
        failed = true;
    }
    return true;
}

void DataFile::Impl::releaseAll() {
    if (heldHere.empty()) return;
    if (!sReleaseMine.ready() &&
        sReleaseMine.prepare(db.get(), "DELETE FROM " + holdsTable + " WHERE station = ?1") != SQLITE_OK)
        return failStorage(0);
    StmtScope scope(sReleaseMine);
    sReleaseMine.bindText(1, env.stationId());
    if (sReleaseMine.step() != SQLITE_DONE) return failStorage(0);
    heldHere.clear();
}

void DataFile::hold(int limitSeconds) {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    d.holdArmed = true;
    d.holdLimit = limitSeconds;
    d.ok();
}

void DataFile::release() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    d.holdArmed = false;
    d.ok();
    d.releaseAll();
}

}  // namespace zor::files
