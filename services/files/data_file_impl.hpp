#pragma once
// Inside a DataFile: its storage engine, the key cursor with its read-ahead batch, the read
// cache and the holds of this station.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "services/files/batch_decipher.hpp"
#include "services/files/change_watch.hpp"
#include "services/files/cipher.hpp"
#include "services/files/data_file.hpp"
#include "services/files/engine.hpp"
#include "services/files/key_value.hpp"
#include "services/files/read_cache.hpp"

namespace zor::files {

// What NEXT and PREVIOUS read from, and where SKIP starts counting in each direction.
struct Cursor {
    bool set = false;
    int key = 0;
    bool scan = false;  // set for a walk through the whole order: batches start full size
    // The cursor stands at the row the batch took last, in the batch's direction: the bounds
    // below are not written for every row a walk takes, but from that row when something
    // other than the walk's next step needs them (DataFile::Impl::settleCursor).
    bool onBatch = false;
    Bound readNext, readPrev, skipForward, skipBack;
};

// Rows read ahead in one direction; valid while the cursor walks on from the last row taken.
struct Batch {
    bool valid = false;
    Dir dir = Dir::Forward;
    int key = 0;
    std::vector<Row> rows;
    std::size_t count = 0, next = 0;
    bool reachedEnd = false;  // the seek found fewer rows than it asked for
    Bound resume;             // the bound that continues after the last row taken
    int size = 16;            // grows while a walk goes on, so scans need few seeks
    bool steady = false;      // the walk came back to a row it took: its batches stay this size
    // The first batch of a scan is deciphered as its rows are taken: a file that fits in it (a
    // short list) needs no second core, and a long scan's worker starts on the next batch.
    bool scanOpening = false;
};

// The end of the error text of a record that does not hold the key value it was found by.
std::string foundByText(const FileLayout& layout, int key);

// clang-format off
struct DataFile::Impl {
    Impl(FileEnv& e, const FileLayout& l, unsigned char* b);
    ~Impl();  // wipes the key
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    FileEnv& env;
    const FileLayout& layout;
    unsigned char* buffer;

    // A companion works on its host's connection; the host knows its open companions.
    // A unit is one transaction of the host's connection that the writes of the host and
    // its companions join instead of committing each on its own.
    Impl* host = nullptr;
    std::vector<Impl*> companions;
    bool unit = false, unitFailed = false;
    std::vector<std::int64_t> unitWritten;  // records put or deleted in the open unit
    Impl& owner() { return host ? *host : *this; }

    std::unique_ptr<Engine> engine;
    const ChangeWatch* const changeWatch = engine->changeWatch();
    bool open = false;
    bool lostConnection = false;  // the server or the network went: the next use reconnects
    bool heldElsewhere = false;  // the last open found the file held by another program
    CipherKey cipherKey{};  // locked in memory: never swapped out
    KdfCost keyCost{0, 0};

    Cursor cursor;
    Batch batch;
    BatchDecipher batchDecipher;  // declared after the batch: stops before the rows go
    ReadCache cache;
    std::vector<unsigned char> sealScratch, bodyScratch;
    std::vector<KeyValue> keyScratch, storedScratch;
    KeyValue stepValue;

    std::int64_t current = 0;  // record that put()/del() work on; 0 = none
    std::int64_t lastPointer = 0;
    bool holdArmed = false;
    int holdLimit = -1;
    std::unordered_set<std::int64_t> heldHere;  // what this station took a hold on

    bool bulk = false;
    bool bulkIndexesDropped = false;
    bool bulkJoined = false;  // a companion loading in its host's bulk transaction
    std::int64_t bulkNextPos = 0;

    int error = OK;
    std::string errorText;

    std::int64_t recordsRead = 0;
    std::int64_t rowsFetched = 0;

    // --- results
    void ok() { error = OK; errorText.clear(); }
    void fail(int code);
    void failStorage();  // with the engine's message
    void failStorage(const std::string& text);
    // The record at pos is damaged: the buffer is blank but for the value of `key` it was
    // found by (so that a list can show its row and go on past it); nothing is current.
    void failDamaged(std::int64_t pos, int key = RECORD_ORDER, const KeyValue* value = nullptr);
    void failDamagedAside(std::int64_t pos);  // the same error, the buffer and the current record left alone
    // The record at pos does not hold the value of `key` it was found by: failDamaged, and why.
    void failNotFoundBy(std::int64_t pos, int key, const KeyValue& value);
    // A declared key, as a caller names it; a number the layout has no key for, or a text key
    // where a number is asked, is the caller's mistake and throws.
    const KeyDesc& declaredKey(int key) const;
    const KeyDesc& numberKey(int key) const;

    // --- connection (data_file.cpp)
    // false on a storage error; empties caches when the file changed. Asked before every read
    // from memory: a file as last seen costs the watch's few loads.
    bool refreshVersion() {
        if (changeWatch && changeWatch->unchanged() && !owner().lostConnection) return true;
        return refreshVersionAsked();
    }
    bool refreshVersionAsked();
    void forgetReads();     // after this station's own writes
    void closeConnection();
    // Connects again after a lost connection and puts the host and its open companions back
    // as they were: cursors, the current record, and what this station held (a write of a
    // record whose hold went with the connection is refused, as after any lost hold).
    bool reconnect();
    bool begin();
    bool commit();
    void rollback();
    int openConnection(bool checkKeyDeclarations);  // 0 or an error code (error left set)
    int openCompanion(bool checkKeyDeclarations);   // on the open host's connection
    // The keys' check of an open (when asked): OK, 46 or a storage error, with its text.
    int checkKeys(bool checkKeyDeclarations, const std::string& storedKeys, std::string& text);
    int finishOpen(int keysCode, const std::string& keysText, bool sweep);
    // What an open finds before it needs the key, kept by prepareOpen() for the open() after.
    struct LookedOver {
        StoredMeta meta;
        int keysCode = OK;
        std::string keysText;
        bool abandonedLeft = false;  // holds or placeholders for the open's sweep
    };
    std::optional<LookedOver> prepared;
    // The connection, the meta rows checked, the key's derivation started and the keys'
    // check made: 0 or an error code (error left set, the connection closed).
    int lookOver(bool checkKeyDeclarations, LookedOver& out);
    // Every key of the file and of its companions (rebuild.cpp); with moveDamagedAside the
    // damaged records go into the quarantine tables too. The number moved.
    std::int64_t rebuildAll(bool moveDamagedAside);
    std::int64_t nextPosition(bool& failed);
    bool insertRow(std::int64_t pos);
    void addRecord(bool placeholder);  // add() and addPlaceholder()  // the buffer, sealed, with its key columns
    void computeKeys(std::vector<KeyValue>& out) const;

    // --- reading (data_file_read.cpp)
    const Row* fetch(Dir dir, const Bound& from);
    const Row* retakeLast(const Bound& from);
    void taken(const Row& row);
    const Row* untakeBefore(const Bound& from);
    bool seek(Dir dir, const Bound& from);
    bool decipher(std::int64_t pos, std::span<const unsigned char> sealed, unsigned char* out);
    // A long batch (of `want` rows) to the worker as the seek reads it; false: a short one,
    // deciphered as its rows are taken.
    bool decipherAhead(std::size_t want);
    const RowsArrived rowsArrived = [this](std::size_t n) { batchDecipher.arrived(n); };
    const RowsArrived noRowsArrived;
    bool decipherRow(const Row& row);     // a row of the batch into the buffer
    // The key columns are kept in clear, so someone without the password could swap two
    // records' values: a record read through a key must hold the value it was found by.
    bool holdsKeyValue(int key, const KeyValue& foundBy, std::int64_t pos);
    bool imageHoldsKeyValue(int key, const KeyValue& foundBy, const unsigned char* image);
    // The record with this value of the key, through the read cache and into it, the buffer
    // left alone: nullptr when there is none (35) or on an error. pos is where it was found,
    // also when it is damaged (a damaged record is never cached).
    const unsigned char* lookUp(int key, const KeyValue& value, std::int64_t& pos);
    const unsigned char* readAside(std::int64_t pos);  // by position, into lookedUp and the cache
    // lookUp's call to the engine, with `want` records from the value on into the cache; with
    // `only` (numbers, rising), the records of other values read on the way are passed over.
    const unsigned char* lookUpAround(int key, const KeyValue& value, std::int64_t& pos, int want,
                                      std::span<const std::int64_t> only = {});
    int aroundWanted(const KeyValue& value);  // records lookUp reads around the value; 0: only its own
    std::vector<Row> aroundRows;
    std::vector<unsigned char> aroundImage;
    std::vector<unsigned char> lookedUp;
    KeyValue findValue;
    void readStep(Dir dir);
    // The first record from the cursor on in the direction, as fetch() finds it.
    const Row* fetchAtCursor(Dir dir) {
        // Standing at the row taken last, the cursor reads on where the batch resumes.
        if (cursor.onBatch && batch.valid && batch.dir == dir && batch.next < batch.count) {
            error = OK;
            return &batch.rows[batch.next];
        }
        return fetchAtBounds(dir);
    }
    const Row* fetchAtBounds(Dir dir);  // from the cursor's bounds, settled first
    // The cursor's bounds written out from the row it stands at, before the batch's rows go or
    // anything but the walk's next step reads the bounds.
    void settleCursor();
    void setStepBounds(Dir dir, const KeyValue& value, std::int64_t pos);
    void readDirect(std::int64_t pos);
    const Row* batchRowAt(std::int64_t pos) const;  // in the read-ahead batch; nullptr: not there

    // --- what stopped stations left (hold_sweep.cpp)
    DataFile::Sweep swept;

    // --- holds (holds.cpp)
    // Holds pos for this station, waiting as hold() asked, and reads the record afresh into
    // the buffer; 43 when the limit passes, 35 when the record went meanwhile.
    bool holdAndRead(std::int64_t pos, KeyValue* cursorValue, int cursorKey);
    // Inside a write transaction, before a put or delete: false when another station holds
    // pos, or when this station held it and lost the hold (it was cleared as abandoned), so
    // that a change made meanwhile is not overwritten. Ends this station's hold on pos
    // (the caller forgets it in heldHere once the write commits).
    bool mayWrite(std::int64_t pos, bool& failed);
    void releaseAll();
    // After a put or delete of pos: its hold ended with the write, once the write is committed.
    void wrote(std::int64_t pos) {
        if (owner().unit) unitWritten.push_back(pos);
        else holdEnded(pos);
    }
    void holdEnded(std::int64_t pos) {
        heldHere.erase(pos);
        engine->holdEnded(pos);  // also a placeholder's, which is held without being in heldHere
    }
};
// clang-format on

}  // namespace zor::files
