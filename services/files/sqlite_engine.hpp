/*
 * Declares an Engine that carries out record, index and hold operations as SQL on one connection,
 * db_. The hold operations call prepared() on a member statement before binding it and reset it
 * through a StmtScope, so no read outlives the call. They also share the connection's transaction
 * state: tryHold begins a transaction only when none is running, while mayWrite works in whatever
 * transaction its caller has open. Failure is reported as false, as a Failed result or through a
 * flag passed by reference.
 */
#pragma once
// A data file as an SQLite database in WAL mode: one file per data file in the data
// directory, shared by the stations of one machine.
#include <string>
#include <unordered_map>

#include "services/files/change_watch.hpp"
#include "services/files/engine.hpp"
#include "services/files/sqlite_handle.hpp"

namespace zor::files {

class SqliteEngine final : public Engine {
public:
    SqliteEngine(FileEnv& env, const FileLayout& layout);
    ~SqliteEngine() override;

    int open(StoredMeta& meta, bool& heldElsewhere) override;
    int openCompanion(Engine& host, std::string& prefix, std::int64_t& recordLength, std::string& keys) override;
    void close() override;
    bool isOpen() const override { return db_.isOpen(); }
    void forgetStatements() override;
    int probeIndexes() override;
    bool changedSinceLastLook(bool& failed) override;
    // Points into this object, so the pointer is never null but must not be kept longer than the
    // engine.
    const ChangeWatch* changeWatch() const override { return &watch_; }
    bool awaitChange(int ms, bool& failed) override;
    std::string message() const override;

    bool begin() override;
    bool commit() override;
    void rollback() override;
    bool inTransaction() const override;

    bool seek(int key, Dir dir, const Bound& from, int want, int then, std::vector<Row>& rows, std::size_t& count,
              const RowsArrived& arrived) override;
    Found rowAt(std::int64_t pos, std::vector<unsigned char>& body) override;
    Found findEqual(int key, const KeyValue& value, std::int64_t& pos, std::vector<unsigned char>& body) override;
    Found findOther(int key, const KeyValue& value, std::int64_t notPos) override;
    bool count(std::int64_t& n) override;
    bool everyRow(const RowVisit& visit) override;

    bool nextPosition(std::int64_t& pos) override;
    bool lastPosition(std::int64_t& last) override;
    bool keepAbove(std::int64_t last) override;
    Written insert(std::int64_t pos, const std::vector<KeyValue>& keys, std::span<const unsigned char> sealed) override;
    Found keysAt(std::int64_t pos, const std::vector<KeyValue>& like, std::vector<KeyValue>& stored) override;
    Written update(std::int64_t pos, std::uint32_t changed, const std::vector<KeyValue>& keys,
                   std::span<const unsigned char> sealed) override;
    Found remove(std::int64_t pos) override;

    // accept runs with the hold already written but not yet committed. Its span is SQLite's memory
    // and ends with the call, so accept must copy what it wants to keep.
    HoldTry tryHold(std::int64_t pos, const std::string& station, double lockTimeout,
                    const std::function<bool(std::span<const unsigned char>)>& accept) override;
    // Uses up the station's own hold, so call it in the same transaction as the write: a rollback
    // then brings the hold back too.
    bool mayWrite(std::int64_t pos, const std::string& station, bool hadHold, double lockTimeout,
                  bool& failed) override;
    void holdEnded(std::int64_t) override {}  // the hold's row went with the write
    bool releaseAll(const std::string& station, const std::unordered_set<std::int64_t>& held) override;
    bool markPlaceholder(std::int64_t pos, const std::string& station, std::span<const unsigned char> sealed) override;
    bool abandonedLeft(double lockTimeout) override;
    DataFile::Sweep sweepAbandoned(double lockTimeout) override;
    bool holdsNow(std::vector<DataFile::HoldRow>& rows) override;

    bool beginBulk(bool joined, bool dropIndexes) override;
    Written endBulk(bool joined, bool indexesDropped) override;
    void abandonBulk(bool joined) override;

    int rebuild(const std::vector<const FileLayout*>& layouts, bool moveDamagedAside, const OpenSealed& open,
                std::int64_t& moved, std::string& text) override;
    int checkStructure(std::string& text) override;

    static int create(FileEnv& env, const FileLayout& layout, const NewFileMeta& meta, std::string& text);

private:
    // Per-key statements, prepared on first use.
    struct KeySql {
        std::string column;
        bool text = false;
        // atOrAbove/atOrBelow: from a value on, all its positions (a look-up's or set()'s seek).
        std::string first, last, equalForward, aboveForward, equalBack, belowBack, atOrAbove, atOrBelow, findEqual,
            findOther;
        // Each statement belongs to the string of the same name above. Stmt can be moved but not
        // copied, and that makes KeySql move-only as well.
        Stmt sFirst, sLast, sEqualForward, sAboveForward, sEqualBack, sBelowBack, sAtOrAbove, sAtOrBelow, sFindEqual,
            sFindOther;
    };
    KeySql& sqlFor(int key);
    void prepareSql();
    bool prepared(Stmt& stmt, const std::string& sql);
    std::string path() const;
    // Not a pure question: it deletes an expired hold it meets, so it needs a connection that may
    // write.
    bool heldByOther(std::int64_t pos, const std::string& station, double lockTimeout, bool& failed);
    bool hasPlaceholderColumn();
    bool ensurePlaceholderColumn();
    void restoreBusyTimeout();

    // Both are references, so the caller must keep the environment and the layout alive as long as
    // the engine.
    FileEnv& env_;
    const FileLayout& layout_;
    // Joined into SQL text unquoted, since SQLite cannot bind a table name as a parameter; they
    // must be plain identifiers.
    const std::string recordsTable_, holdsTable_;
    // Declared before the statement members, which are therefore destroyed, and finalized, before
    // the connection.
    Db db_;
    ChangeWatch watch_;
    bool watchWanted_ = false;  // attach the watch at the next look (after open or a rebuild)
    std::int64_t dataVersion_ = -1;
    std::string failText_;  // a failure of ours rather than SQLite's

    std::vector<KeySql> keys_;  // one per layout key, then one for record order
    Stmt sDataVersion_, sByPos_, sNextPos_, sInsert_, sKeysAt_, sDelete_, sHoldOf_, sHoldTake_, sHoldClear_,
        sReleaseMine_, sReleaseOne_, sCount_, sBegin_, sCommit_, sRollback_;
    std::unordered_map<std::uint32_t, Stmt> updates_;  // by the set of key columns rewritten
};

}  // namespace zor::files
