#pragma once
// A data file as tables in one schema of a PostgreSQL database, shared by stations on several
// machines. Holds are the server's advisory locks of the holding station's connection, so a
// hold dies with its station; every commit that writes notifies the stations listening on the
// file, which is how a station knows that what it read earlier may have changed.
#include <memory>
#include <string>
#include <unordered_set>

#include "services/files/engine.hpp"
#include "services/files/pg_handle.hpp"

namespace zor::files {

class PgEngine final : public Engine {
public:
    PgEngine(FileEnv& env, const FileLayout& layout);
    ~PgEngine() override;

    int open(StoredMeta& meta, bool& heldElsewhere) override;
    void startOpen() override;
    int openCompanion(Engine& host, std::string& prefix, std::int64_t& recordLength, std::string& keys) override;
    void close() override;
    bool isOpen() const override { return conn_ != nullptr; }
    void forgetStatements() override;
    int probeIndexes() override;
    void warmUp() override;
    bool changedSinceLastLook(bool& failed) override;
    bool awaitChange(int ms, bool& failed) override;
    std::string message() const override;
    bool connectionLost() const override { return conn_ && conn_->lost(); }
    std::int64_t roundTrips() const override { return conn_ ? conn_->roundTrips() : 0; }
    bool holdsDieWithConnection() const override { return true; }
    int lookAround() const override { return LOOK_AROUND; }
    static constexpr int LOOK_AROUND = 128;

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

    HoldTry tryHold(std::int64_t pos, const std::string& station, double lockTimeout,
                    const std::function<bool(std::span<const unsigned char>)>& accept) override;
    bool mayWrite(std::int64_t pos, const std::string& station, bool hadHold, double lockTimeout,
                  bool& failed) override;
    void holdEnded(std::int64_t pos) override;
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
    int checkStructure(std::string&) override { return OK; }

    static int create(FileEnv& env, const FileLayout& layout, const NewFileMeta& meta, std::string& text);
    // What the connections of a file call themselves, so that others can tell who has it open.
    static std::string applicationName(const Storage& s, const FileLayout& layout);

private:
    // What one connection (a file and its companions) shares.
    struct Link {
        pg::Connection conn;
        bool inTransaction = false;
        bool wrote = false;  // the open transaction wrote: its commit notifies
        std::string channel;
    };
    pg::Result run(const std::string& sql, const pg::Params& params);
    pg::Result run(const std::string& sql) { return run(sql, pg::Params()); }
    bool failed(const pg::Result& r);  // keeps the message of a failed statement
    std::string keyColumn(int key) const;
    bool keyIsText(int key) const;
    bool keyIsUnique(int key) const;
    std::string seekSql(int key, Dir dir, const Bound& from, pg::Params& params) const;
    void readAhead(int key, Dir dir, const pg::Result& batch, int then);
    std::int32_t lockSpace() const;  // the advisory lock space of this layout's records
    bool unlock(std::int64_t pos);
    std::string liveLock(const std::string& holdsAlias) const;
    std::string highestPosition() const;

    FileEnv& env_;
    const FileLayout& layout_;
    std::shared_ptr<Link> link_;
    std::shared_ptr<Link> started_;  // startOpen()'s, for the next open()
    pg::Connection* conn_ = nullptr;
    std::string records_, holds_, meta_, positions_;  // quoted, with the schema
    std::uint64_t seenNotifications_ = 0;
    bool looked_ = false;
    std::unordered_set<std::int64_t> locked_;   // positions this connection holds a lock on
    std::unordered_set<std::int64_t> pending_;  // placeholders locked in the open transaction
    std::string failText_;
    pg::Params params_;
    Bound aheadFrom_;  // of the batch sent ahead
    pg::Params aheadParams_;
    bool bulkIntoEmpty_ = false, bulkClash_ = false;
    // The rows of a bulk load into an empty file, sent many to a statement: any other
    // statement of this engine sends them first.
    pg::Params bulkRows_;
    int bulkCount_ = 0;
    bool flushing_ = false;
    bool addToBulk(std::int64_t pos, const std::vector<KeyValue>& keys, std::span<const unsigned char> sealed);
    pg::Result flushBulk();
    void dropBulk();
};

}  // namespace zor::files
