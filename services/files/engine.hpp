#pragma once
// The storage under one data file: the tables of the file (or of one companion) in an SQLite
// file or in a PostgreSQL schema. A DataFile keeps everything else (the cursor and its
// batches, sealing and deciphering, the read cache, holds as this station sees them, error
// codes); an engine only stores and finds rows. Rows come a batch per call, so that a walk
// costs one call per batch, not per record.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "services/files/data_file.hpp"
#include "services/files/key_value.hpp"

namespace zor::files {

class ChangeWatch;

enum class Dir { Forward, Back };

// A point in a key's order: a value and a record position, or one end of the order.
struct Bound {
    enum Kind { Start, End, Point } kind = Start;
    KeyValue value;
    std::int64_t pos = 0;
};

constexpr std::int64_t LOWEST_POS = std::numeric_limits<std::int64_t>::min() / 2;
constexpr std::int64_t HIGHEST_POS = std::numeric_limits<std::int64_t>::max() / 2;

struct Row {
    std::int64_t pos = 0;
    KeyValue key;
    std::vector<unsigned char> body;  // sealed
};

// Told the number of rows a seek has filled so far.
using RowsArrived = std::function<void(std::size_t)>;

// What a file's meta rows hold of the file itself.
struct StoredMeta {
    std::int64_t format = 0, recordLength = 0;
    std::string prefix, keys;
    std::vector<unsigned char> salt, verifier;
    KdfCost cost{0, 0};
    std::optional<std::uint64_t> fileKeyId;  // none in files written before keys of their own
};

// What a new file is made with.
struct NewFileMeta {
    KdfCost cost;
    std::span<const unsigned char> salt, verifier;
    std::uint64_t fileKeyId = 0;
};

enum class Found { Yes, No, Failed };
enum class Written { Done, Duplicate, Failed };
enum class HoldTry { Taken, HeldByOther, Gone, Refused, Failed };

// A sealed body opened into out (recordLength bytes) for the layout; false: damaged.
using OpenSealed =
    std::function<bool(const FileLayout&, std::int64_t pos, std::span<const unsigned char> sealed, unsigned char* out)>;

class Engine {
public:
    virtual ~Engine() = default;

    // --- connection. Codes as DataFile::open has them; STORAGE_ERROR with message().
    // heldElsewhere: another program has the file to itself for now (try again).
    virtual int open(StoredMeta& meta, bool& heldElsewhere) = 0;
    // What open() begins with, asked for ahead and not waited for: a program opening several
    // files has the server start its processes for all of them at once.
    virtual void startOpen() {}
    // On the open host's connection: the companion's rows of meta (empty prefix: none).
    virtual int openCompanion(Engine& host, std::string& prefix, std::int64_t& recordLength, std::string& keys) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // No statement of this engine stays prepared (before the tables change shape).
    virtual void forgetStatements() = 0;
    // Every declared index is there as declared and its ends agree with the records:
    // OK, KEYS_MUST_BE_REBUILT or STORAGE_ERROR.
    virtual int probeIndexes() = 0;
    // The file is looked over and about to be used: an engine whose storage starts cold for each
    // connection may have it warmed meanwhile, without waiting for it.
    virtual void warmUp() {}
    // Asked before anything read earlier is used again: true when another station may have
    // committed to the file since the last call; failed on a storage error.
    virtual bool changedSinceLastLook(bool& failed) = 0;
    // Where the answer may come from memory: while this watch is attached and unchanged, the
    // look above would find nothing changed. nullptr: ask changedSinceLastLook every time.
    virtual const ChangeWatch* changeWatch() const { return nullptr; }
    // Waits up to `ms` until another station's commit since the last look is known here,
    // without taking it as looked at: false when none is; failed on a storage error.
    virtual bool awaitChange(int ms, bool& failed) = 0;
    virtual std::string message() const = 0;
    // The connection was lost (the server went or the network broke): a reconnect may help.
    virtual bool connectionLost() const { return false; }
    virtual std::int64_t roundTrips() const { return 0; }
    // How many records a look-up by a key that the read cache cannot answer fetches from the
    // value on, for the cache: where each call is a round trip, the neighbours of a value
    // (accounts by code, looked up in code order) come with it. 0: the record alone.
    virtual int lookAround() const { return 0; }
    // A hold lasts while its station's connection does: one is never abandoned while the
    // station lives, so a wait for it ends at the lock time-out.
    virtual bool holdsDieWithConnection() const { return false; }

    // --- transactions (a write's own, or a unit's)
    virtual bool begin() = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // --- reading. seek fills rows[0..count) with up to `want` rows from `from` on
    // (inclusive) in the direction, growing rows as needed; arrived (when set) may be told the
    // count as the rows come in, so that another thread may start on those filled (its caller
    // gives rows room for `want`, so that they stay where they are). `then`: when all `want`
    // rows come, the size of the batch a walk asks for next, from the row after the last (0:
    // none); an engine whose calls go to a server may start on it as soon as this one is in,
    // so that the server makes it while the program works.
    virtual bool seek(int key, Dir dir, const Bound& from, int want, int then, std::vector<Row>& rows,
                      std::size_t& count, const RowsArrived& arrived) = 0;
    virtual Found rowAt(std::int64_t pos, std::vector<unsigned char>& body) = 0;
    virtual Found findEqual(int key, const KeyValue& value, std::int64_t& pos, std::vector<unsigned char>& body) = 0;
    virtual Found findOther(int key, const KeyValue& value, std::int64_t notPos) = 0;
    virtual bool count(std::int64_t& n) = 0;
    // Every row in position order with its key columns as stored (checks and copies).
    using RowVisit =
        std::function<bool(std::int64_t pos, std::span<const unsigned char> sealed, const std::vector<KeyValue>& keys)>;
    virtual bool everyRow(const RowVisit& visit) = 0;

    // --- writing (inside a transaction)
    virtual bool nextPosition(std::int64_t& pos) = 0;
    // The highest position a record of the file has ever had (a deleted last record's too:
    // positions are never used twice), and a mark that the next position must go above (a
    // copy of a file keeps its source's).
    virtual bool lastPosition(std::int64_t& last) = 0;
    virtual bool keepAbove(std::int64_t last) = 0;
    virtual Written insert(std::int64_t pos, const std::vector<KeyValue>& keys,
                           std::span<const unsigned char> sealed) = 0;
    virtual Found keysAt(std::int64_t pos, const std::vector<KeyValue>& like, std::vector<KeyValue>& stored) = 0;
    // Rewrites the body and the key columns whose bit is set in `changed`.
    virtual Written update(std::int64_t pos, std::uint32_t changed, const std::vector<KeyValue>& keys,
                           std::span<const unsigned char> sealed) = 0;
    virtual Found remove(std::int64_t pos) = 0;  // the record and any hold on it

    // --- holds. tryHold holds pos for the station and reads its body, which `accept` opens;
    // a record `accept` refuses (damaged) is not held.
    virtual HoldTry tryHold(std::int64_t pos, const std::string& station, double lockTimeout,
                            const std::function<bool(std::span<const unsigned char>)>& accept) = 0;
    // Inside a write transaction before a put or delete: see DataFile::Impl::mayWrite.
    virtual bool mayWrite(std::int64_t pos, const std::string& station, bool hadHold, double lockTimeout,
                          bool& failed) = 0;
    // After the write of pos committed: this station's hold on it is over.
    virtual void holdEnded(std::int64_t pos) = 0;
    virtual bool releaseAll(const std::string& station, const std::unordered_set<std::int64_t>& held) = 0;
    // Inside the add's transaction: pos is the placeholder of this station's add form.
    virtual bool markPlaceholder(std::int64_t pos, const std::string& station,
                                 std::span<const unsigned char> sealed) = 0;
    // On open: holds left longer than the lock time-out, and placeholders of stopped stations.
    // abandonedLeft only looks whether there are any, writing nothing: it is asked while the
    // key is derived, so that an open that finds none has nothing to do once the key is known.
    virtual bool abandonedLeft(double lockTimeout) = 0;
    virtual DataFile::Sweep sweepAbandoned(double lockTimeout) = 0;
    virtual bool holdsNow(std::vector<DataFile::HoldRow>& rows) = 0;

    // --- bulk loading (one transaction; indexes dropped into an empty file and made at the end)
    virtual bool beginBulk(bool joined, bool dropIndexes) = 0;
    // Written::Duplicate when an index cannot be made for a value held twice.
    virtual Written endBulk(bool joined, bool indexesDropped) = 0;
    virtual void abandonBulk(bool joined) = 0;

    // --- keys. Every key column of the host and its companions again from the deciphered
    // records, in one transaction that needs the file to itself (EXCLUSIVE_ACCESS otherwise);
    // with moveDamagedAside the damaged records go into the quarantine tables. Returns a code.
    virtual int rebuild(const std::vector<const FileLayout*>& layouts, bool moveDamagedAside, const OpenSealed& open,
                        std::int64_t& moved, std::string& text) = 0;
    // The storage's own check of its structures: OK or KEYS_MUST_BE_REBUILT (text: why).
    virtual int checkStructure(std::string& text) = 0;
};

double nowSeconds();
// What a placeholder's mark keeps of the body it was added with, to tell that it is unchanged.
std::vector<unsigned char> placeholderMark(std::span<const unsigned char> sealed);

std::unique_ptr<Engine> makeEngine(FileEnv& env, const FileLayout& layout);
// Creates an empty file with the tables of its companions; a code, and text when it fails.
int createStorage(FileEnv& env, const FileLayout& layout, const NewFileMeta& meta, std::string& text);

}  // namespace zor::files
