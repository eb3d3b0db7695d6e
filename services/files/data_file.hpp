#pragma once
// The indexed-file service. One DataFile is one open data file of one station: a
// connection to its SQLite database, its record buffer, its key cursor and its holds.
// Every operation leaves error() and errorText(); expected failures are codes, not throws.
//
// Cursor contract (a point in key order: value, then record position):
//   set(key)                 NEXT reads the first record,  PREVIOUS the last
//   setAt(key[, pos])        NEXT reads the first >= (buffer's value, pos),
//                            PREVIOUS the last <= (value, pos); pos defaults to lowest/highest
//   after NEXT/PREVIOUS read r: NEXT reads the record after r, PREVIOUS the one before
//   skip(-1) after NEXT read r: NEXT reads r again
// eof() is true when no record follows the cursor, bof() when none precedes it.
// get()/getAt() fill the buffer and make the record current for put()/del() without
// moving the cursor. Reads see what other stations have committed.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/files/errors.hpp"
#include "services/files/kdf_cost.hpp"
#include "services/files/layout.hpp"
#include "services/files/storage.hpp"

namespace zor::files {

// What every file of one station shares: where the files are, the owner password's
// derived key, the station's identity and its lock time-out.
class FileEnv {
public:
    // createCost: the key cost of the files created through this environment. Only tests
    // pass anything but the standard cost.
    // storage: where the files are; by default the SQLite files of dataDir.
    FileEnv(std::filesystem::path dataDir, std::string ownerPassword, KdfCost createCost = KdfCost::standard(),
            Storage storage = {});
    ~FileEnv();
    FileEnv(const FileEnv&) = delete;
    FileEnv& operator=(const FileEnv&) = delete;

    const std::filesystem::path& dataDir() const;
    const Storage& storage() const;
    const std::string& stationId() const;  // unique per FileEnv, also across processes
    void setLockTimeout(int seconds);      // a hold unchanged this long is abandoned
    int lockTimeout() const;
    // Internal: the key for a salt and cost, derived once per environment and kept in
    // locked memory until the environment goes.
    const unsigned char* keyFor(std::span<const unsigned char> salt, KdfCost cost, bool& ok);
    // Internal: starts deriving that key on a thread of its own, unless it is known or on its
    // way; keyFor() then waits for it. A machine that starts no thread derives it in keyFor().
    void deriveAhead(std::span<const unsigned char> salt, KdfCost cost);

    KdfCost createCost() const;
    void useMinimumKdfCostForTests();
    // The salt of every file created through this environment (made when the first one is),
    // so that one derivation of the owner password opens them all.
    std::span<const unsigned char> installationSalt();

    // Told when a read has waited a moment for a record another station holds (waiting
    // true) and when that wait is over, held or timed out (false), so that the program can
    // say what it waits for. Empty: nobody is told.
    using WaitNotice = std::function<void(std::string_view fileName, bool waiting)>;
    // Asked about every quarter of a second while an open waits for a file that another
    // program holds to itself, with how long it has waited: false gives the open up (it
    // fails as at the lock time-out, "THE FILE IS HELD BY ANOTHER PROGRAM"). Empty: the
    // open waits up to the lock time-out.
    using OpenWait = std::function<bool(std::string_view fileName, std::chrono::milliseconds waited)>;
    void setOpenWait(OpenWait ask);
    const OpenWait& openWait() const;
    // A program that writes nothing (the report program) opens a file it may not write, or
    // one in a directory it may not write, read only instead of failing.
    void setReadsOnly(bool readsOnly);
    bool readsOnly() const;
    void setWaitNotice(WaitNotice notice);
    const WaitNotice& waitNotice() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

enum class Clear { Blank, Lowest, Highest };

// Rights of a data file and its companions (-wal, -shm): the owner and the office group.
constexpr unsigned DATA_FILE_RIGHTS = 0660;

constexpr int RECORD_ORDER = -1;  // a "key" number meaning record-position order

class DataFile {
public:
    // The buffer is the caller's record image of layout.recordLength bytes.
    DataFile(FileEnv& env, const FileLayout& layout, unsigned char* buffer);
    // A companion of an open host file (layout.host is host's layout): it opens after the
    // host, on the host's connection, and closes with it.
    DataFile(DataFile& host, const FileLayout& layout, unsigned char* buffer);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const FileLayout& layout() const;
    unsigned char* buffer();

    // --- opening ---
    void open();  // shared; 2 missing, 46 keys to rebuild, 47 foreign, 48 password
    // The part of open() that needs no key, done ahead: the connection, the file's own rows
    // and the keys' quick check, with the password's key derived meanwhile on another thread
    // (once per salt). A program that opens several files prepares them all first, so that
    // their looking over and the one derivation run at once. open() then ends what this began,
    // with the same results and codes as without it; a file this cannot prepare (missing,
    // held, not ours) is left to open() as it is.
    void prepareOpen();
    // The first step of prepareOpen() for every file before any is looked over: on a server,
    // the connections are asked for at once instead of one after the other.
    void startOpen();
    void close();
    bool isOpen() const;
    void rebuildKeys();  // needs the file to itself (63 otherwise); file must be closed or open
    // rebuildKeys() that also moves every damaged record, its position and sealed body as
    // they were, into the file's quarantine table; the number moved.
    std::int64_t repair();
    // Creates an empty file with the tables of its companions (zoradmin only); fails if it exists.
    // A companion opened on a file made before it was declared is 46: rebuilding the keys
    // (of the host or the companion) adds its empty tables.
    static int create(FileEnv& env, const FileLayout& layout, std::string* text = nullptr);

    // --- the buffer ---
    void clear(Clear how = Clear::Blank);

    // --- positioning and reading in key order (key = index into layout.keys, or RECORD_ORDER)
    void set(int key);                      // start of the key's order
    // The same for a walk through the whole order (a report): the first read asks the storage
    // for a full batch at once instead of starting small, as a browse's step or page does.
    void setForScan(int key);
    void setAt(int key);                    // at the buffer's value of the key
    void setAt(int key, std::int32_t pos);  // at (buffer's value, pos)
    void next();                            // 33 without a set, 35 past the end
    void previous();                        // 35 before the start
    void skip(int n);                       // moves without reading: n>0 forward, n<0 back
    bool eof();
    bool bof();

    // --- direct reads ---
    void get(int key);             // record whose key equals the buffer's; 35
    void getAt(std::int32_t pos);  // record at a position; 35 (0: no current record after)
    std::int32_t pointer() const;  // position of the record last read or added
    // A look-up that leaves the buffer alone, for one that needs a field or two of a record:
    // the record whose (numeric) key equals `number`, read through the read cache without
    // filling the buffer, moving the cursor or changing the current record (an armed hold
    // waits for the next read). The image (recordLength bytes) is valid until the next call on
    // this file; nullptr with 35 when no record has the value, or with the error met.
    const unsigned char* find(int key, std::int64_t number);

    // --- hints for a walk that looks records up as it goes; they change nothing
    // The image of the record `n` places (n >= 1) after the one the walk through NEXT took
    // last, when the read-ahead has deciphered it already; nullptr otherwise. Another
    // station's change may still come between: it may not be the record NEXT reads then.
    // Valid until the next call on this file.
    const unsigned char* readAhead(std::size_t n) const;
    // find(key, number) a few records from now, when the read cache can answer it: its
    // table entry toward the processor; then, called again closer to the find, bytes
    // [offset, offset + length) of the record the entry leads to.
    void prefetchLookUp(int key, std::int64_t number) const;
    void prefetchFound(int key, std::int64_t number, std::size_t offset, std::size_t length) const;
    // The (numeric) key values of the records the walk through NEXT has read ahead, from the
    // record it took last on, each once and in rising order, as many as `values` holds; the
    // count given (0 when none is ahead, the walk goes back or its key is a text).
    std::size_t valuesAhead(std::span<std::int64_t> values) const;
    // The records of these (numeric) key values, rising as valuesAhead gives them, into the
    // read cache in one read of the storage instead of one each, when they lie close together
    // (the read takes every record from the first value to the last, LOOK_UP_RANGE at most);
    // else, or when the cache knows the first already, nothing is read.
    void lookUpAll(int key, std::span<const std::int64_t> values);
    // Whether the read cache answers a look-up of this (numeric) key value without the storage.
    bool lookUpCached(int key, std::int64_t number) const;
    static constexpr int LOOK_UP_RANGE = 256;

    // --- writing ---
    void add();               // 40 and nothing written on a unique clash
    void put();               // rewrites the current record
    void del();               // deletes the current record
    bool duplicate(int key);  // another record already has the buffer's value

    // --- holds ---
    // Arms the next read to hold its record. limitSeconds < 0: wait until it can be held
    // (clearing an abandoned hold after the lock time-out); otherwise 43 after the limit.
    void hold(int limitSeconds = -1);
    void release();

    // Adds the buffer as the placeholder of an add form: a record that keeps its number while
    // the form is open, marked in the holds table so that, should the station stop before the
    // form fills it in, the next station to open the file removes it.
    void addPlaceholder();

    // What the last open cleared: holds older than the lock time-out, and placeholders whose
    // station stopped before it filled them in.
    struct Sweep {
        std::int64_t holds = 0, placeholders = 0;
    };
    Sweep lastSweep() const;
    // The holds in the file now (zoradmin check lists them).
    struct HoldRow {
        std::int32_t pos;
        std::string station;
        double ageSeconds;
        bool placeholder;
    };
    std::vector<HoldRow> holdsNow();

    // --- copying between storages (zoradmin migrate): records as stored, nothing deciphered.
    // Creates through target an empty file like this open one, with its salt, key cost and
    // file key, so that its sealed bodies open there too (the file exists: 91).
    int createCopy(FileEnv& target, std::string* text = nullptr) const;
    // Every stored record of this open file into target (the same layout, in its bulk load),
    // at its position with its key columns and sealed body.
    void copyStoredInto(DataFile& target);
    // A digest of what is stored: every position, sealed body and key column in position order.
    std::array<unsigned char, 32> storedDigest();

    std::int64_t records();
    // Waits up to `limit` until this station knows of another station's commit to the file
    // since it last read: false when none came. On a server a commit is told to the other
    // stations a moment after it is made; in an SQLite file every connection sees it at once.
    bool awaitChange(std::chrono::milliseconds limit);
    KdfCost keyCost() const;  // what the open file's key cost to derive

    // Counters of this file's reading, for tests and benchmarks: records read into the buffer
    // (next, previous, get, getAt) and rows fetched from storage for them (read-ahead included).
    std::int64_t recordsRead() const;
    std::int64_t rowsFetched() const;
    // Calls to a database server on this file's connection (shared with its companions);
    // 0 for files in the data directory.
    std::int64_t roundTrips() const;
    // The last error was a lost connection to the server: the file's next use connects again.
    bool connectionLost() const;

    // --- checking (zoradmin check): every index against its records and every record's key
    // values against its body; 46 when a key must be rebuilt.
    void checkKeys();

    // --- units: the writes (add, put, del) of a host file and its companions between
    // beginUnit() and commitUnit() are one commit: all or none of them reach the file, also
    // when the process dies. Holds are taken before the unit begins. After a write in the
    // unit failed, the rest fail too and commitUnit() writes nothing and leaves that error.
    void beginUnit();
    void commitUnit();
    void abandonUnit();

    // --- bulk loading (zoradmin init and import): many adds in one transaction. Into an
    // empty file the keys are built once after the rows, which loads several times faster.
    // Other stations read the file as it was until commitBulk(). A companion's bulk begun
    // while its host's runs joins the host's transaction: its commitBulk() comes first and
    // the host's commits both.
    void beginBulk();
    void bulkAdd();      // the buffer as a new record; pointer() is its position
    void commitBulk();   // 40 and nothing written when a unique key would hold a value twice
    void abandonBulk();  // nothing written
    bool inBulk() const;

    int error() const;
    const std::string& errorText() const;

private:
    std::int64_t repairAs(bool moveDamagedAside);  // the host's rebuild for a companion too
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A data file together with its typed record buffer: file.rec is the record (ACC.COMPANY).
template <class Rec>
class TypedFile : public DataFile {
public:
    TypedFile(FileEnv& env, const FileLayout& layout) : DataFile(env, layout, reinterpret_cast<unsigned char*>(&rec)) {
        clear();
    }
    TypedFile(DataFile& host, const FileLayout& layout)
        : DataFile(host, layout, reinterpret_cast<unsigned char*>(&rec)) {
        clear();
    }
    // find() seen as the file's record.
    const Rec* find(int key, std::int64_t number) { return reinterpret_cast<const Rec*>(DataFile::find(key, number)); }
    const Rec* readAhead(std::size_t n) const { return reinterpret_cast<const Rec*>(DataFile::readAhead(n)); }
    Rec rec{};
};

}  // namespace zor::files
