// What is on the disk when a write returns. A station's save is a person's typed work: the
// log is synced before add() or put() returns. A bulk load is not synced row by row, and ends
// with its rows folded into the file itself and the file synced.
//
// Syncs are counted by a file-system layer put over the storage's own for these tests.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

#include "file_fixture.hpp"

namespace zor::files::testing {
namespace {

// Forwards SQLite's file operations to the platform's default file system and counts the sync
// calls on the way, the write-ahead log apart from other files. The fixture registers the layer as
// the default before the accounts file is created, so that connections opened without naming a
// file system pass through it. Each test zeroes the shared counters just before the writes it
// measures and reads them afterwards.
struct Syncs {
    int log = 0, file = 0;
};
Syncs syncs;
sqlite3_vfs* lower = nullptr;

// SQLite allocates szOsFile bytes per open file: this header, then the lower layer's own file
// object straight behind it, which real() reaches as this + 1. base must stay the first member,
// because SQLite's sqlite3_file pointer is cast to this type.
struct CountedFile {
    sqlite3_file base;
    bool log;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
CountedFile* counted(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return counted(f)->real(); }

// Version 3 of the table covers the shared-memory calls that write-ahead logging needs, and xFetch
// and xUnfetch.
const sqlite3_io_methods countingMethods = {
    3,
    [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
    [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), p, n, at); },
    [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xWrite(real(f), p, n, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    [](sqlite3_file* f, int flags) {
        // Counted before the lower call, so a sync that fails counts too.
        ++(counted(f)->log ? syncs.log : syncs.file);
        return real(f)->pMethods->xSync(real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); },
};

sqlite3_vfs counting = [] {
    sqlite3_vfs v{};
    v.iVersion = 1;
    v.mxPathname = 512;
    v.zName = "zor-sync-counting";
    v.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        CountedFile* c = counted(f);
        // Clears the header only. A null pMethods tells SQLite there is nothing to close.
        std::memset(c, 0, sizeof *c);
        const int rc = lower->xOpen(lower, name, c->real(), flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is set
        // exactly when the lower file has methods to forward to.
        if (c->real()->pMethods) c->base.pMethods = &countingMethods;
        // Whatever is not opened as a write-ahead log, a rollback journal included, counts as
        // file.
        c->log = (flags & SQLITE_OPEN_WAL) != 0;
        return rc;
    };
    // A directory sync asked for here happens inside the lower layer and raises neither counter.
    v.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) { return lower->xDelete(lower, name, syncDir); };
    v.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return lower->xAccess(lower, name, flags, out);
    };
    v.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
        return lower->xFullPathname(lower, name, n, out);
    };
    v.xDlOpen = [](sqlite3_vfs*, const char* name) { return lower->xDlOpen(lower, name); };
    v.xDlError = [](sqlite3_vfs*, int n, char* out) { lower->xDlError(lower, n, out); };
    v.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return lower->xDlSym(lower, h, s); };
    v.xDlClose = [](sqlite3_vfs*, void* h) { lower->xDlClose(lower, h); };
    v.xRandomness = [](sqlite3_vfs*, int n, char* out) { return lower->xRandomness(lower, n, out); };
    v.xSleep = [](sqlite3_vfs*, int us) { return lower->xSleep(lower, us); };
    v.xCurrentTime = [](sqlite3_vfs*, double* out) { return lower->xCurrentTime(lower, out); };
    return v;
}();

class Durability : public SqliteFileTest {
protected:
    void SetUp() override {
        // Must come before the registration: afterwards the default would be this layer, and each
        // call would forward to itself without end.
        lower = sqlite3_vfs_find(nullptr);
        // Room for both the header and the lower file object.
        counting.szOsFile = static_cast<int>(sizeof(CountedFile)) + lower->szOsFile;
        ASSERT_EQ(sqlite3_vfs_register(&counting, 1), SQLITE_OK);
        SqliteFileTest::SetUp();  // every connection from here on goes through the counting layer
    }
    // The station closes its files while the layer is still registered. Unregistering then makes
    // the former default the default again, which the next SetUp looks up.
    void TearDown() override {
        SqliteFileTest::TearDown();
        sqlite3_vfs_unregister(&counting);
    }
};

TEST_F(Durability, AStationsSaveIsOnTheDiskWhenItReturns) {
    const std::int32_t pos = addAccount(1, "ALPHA");
    for (const auto& write : {std::function<void()>([&] { addAccount(2, "BRAVO"); }), std::function<void()>([&] {
                                  acc().getAt(pos);
                                  acc().rec.COMPANY = "ALPHA CHANGED";
                                  acc().put();
                              })}) {
        // Zeroed for each write, so the sync of the add cannot stand in for that of the put.
        syncs = {};
        write();
        ASSERT_EQ(acc().error(), OK) << acc().errorText();
        EXPECT_GE(syncs.log, 1) << "the log holding the save was synced";
    }
}

TEST_F(Durability, ABulkLoadIsNotSyncedRowByRowAndEndsFoldedIntoTheSyncedFile) {
    addAccount(1, "ALPHA");  // a load into a file that already holds records
    // Drops the syncs of the fixture and of the single add above.
    syncs = {};
    acc().beginBulk();
    // Codes 2 to 199, 198 rows; code 1 is taken and the code key is unique.
    for (std::int16_t code = 2; code < 200; ++code) {
        acc().clear();
        acc().rec.ACCTCODE = code;
        acc().rec.COMPANY = "BULK " + std::to_string(code);
        acc().bulkAdd();
        ASSERT_EQ(acc().error(), OK) << acc().errorText();
    }
    EXPECT_EQ(syncs.log + syncs.file, 0);
    acc().commitBulk();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    EXPECT_GE(syncs.file, 1) << "the rows were checkpointed into the file and the file synced";
    std::error_code ec;
    // Checked while the station is open, since SQLite normally deletes the log when the last
    // connection closes. For a missing file file_size gives the largest value, not 0, so the log
    // must exist and be empty.
    EXPECT_EQ(std::filesystem::file_size(dir / "ACCOUNTS.DAT-wal", ec), 0u) << "and the log emptied";
}

}  // namespace
}  // namespace zor::files::testing
