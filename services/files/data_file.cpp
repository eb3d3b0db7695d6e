// Opening, closing, creating and rebuilding a data file; the connection's housekeeping.
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <optional>
#include <system_error>

#include "services/files/data_file_impl.hpp"
#include "services/files/field_image.hpp"
#include "services/files/schema.hpp"

namespace zor::files {

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// --- results

void DataFile::Impl::fail(int code) {
    error = code;
    errorText = files::errorText(code);
}

void DataFile::Impl::failStorage(int rc) {
    (void)rc;
    failStorage(db.message());
}

void DataFile::Impl::failStorage(const std::string& text) {
    error = STORAGE_ERROR;
    errorText = std::string(files::errorText(STORAGE_ERROR)) + ": " + text;
}

DataFile::Impl::Impl(FileEnv& e, const FileLayout& l, unsigned char* b)
    : env(e), layout(l), buffer(b), recordsTable(schema::recordsTable(l)), holdsTable(schema::holdsTable(l)) {
    sodium_mlock(cipherKey.data(), cipherKey.size());
}

DataFile::Impl::~Impl() { sodium_munlock(cipherKey.data(), cipherKey.size()); }  // also wipes it

void DataFile::Impl::failDamaged(std::int64_t pos, int key, const KeyValue* value) {
    if (buffer) clearRecord(layout, buffer, Clear::Blank);  // a rebuild reads without one
    if (buffer && value && key != RECORD_ORDER && !value->null) {
        const FieldDesc& f = layout.fields[layout.keys[static_cast<std::size_t>(key)].field];
        if (value->text)
            std::memcpy(buffer + f.offset, value->bytes.data(), std::min<std::size_t>(f.size, value->bytes.size()));
        else
            setNumber(f, buffer + f.offset, value->number);
    }
    current = 0;
    lastPointer = pos;
    error = DAMAGED_RECORD;
    errorText = std::string(files::errorText(DAMAGED_RECORD)) + ": record " + std::to_string(pos) + " of " +
                std::string(layout.fileName);
}

std::string DataFile::Impl::path() const { return (env.dataDir() / std::string(layout.fileName)).string(); }

// --- statements

void DataFile::Impl::prepareSql() {
    keys.clear();
    keys.resize(layout.keys.size() + 1);
    for (std::size_t i = 0; i <= layout.keys.size(); ++i) {
        KeySql& k = keys[i];
        const bool recordOrder = i == layout.keys.size();
        k.column = recordOrder ? "pos" : schema::keyColumn(layout.keys[i]);
        k.text = !recordOrder && isTextField(layout.fields[layout.keys[i].field].type);
        const std::string from =
            "SELECT pos, " + k.column + ", body FROM " + recordsTable +
            (recordOrder ? std::string() : " INDEXED BY " + schema::indexName(layout, layout.keys[i])) + " WHERE ";
        const std::string& c = k.column;
        k.first = from + c + " IS NOT NULL ORDER BY " + c + ", pos LIMIT ?1";
        k.last = from + c + " IS NOT NULL ORDER BY " + c + " DESC, pos DESC LIMIT ?1";
        k.equalForward = from + c + " = ?1 AND pos >= ?2 ORDER BY pos LIMIT ?3";
        k.aboveForward = from + c + " > ?1 ORDER BY " + c + ", pos LIMIT ?2";
        k.equalBack = from + c + " = ?1 AND pos <= ?2 ORDER BY pos DESC LIMIT ?3";
        k.belowBack = from + c + " < ?1 ORDER BY " + c + " DESC, pos DESC LIMIT ?2";
        k.findEqual = "SELECT pos, body FROM " + recordsTable + " WHERE " + c + " = ?1 ORDER BY pos LIMIT 1";
        k.findOther = "SELECT 1 FROM " + recordsTable + " WHERE " + c + " = ?1 AND pos <> ?2 LIMIT 1";
    }
    updates.clear();
}

KeySql& DataFile::Impl::sqlFor(int key) {
    return keys[key == RECORD_ORDER ? layout.keys.size() : static_cast<std::size_t>(key)];
}

bool DataFile::Impl::refreshVersion() {
    if (watch.unchanged()) return true;
    watch.remember();  // before asking, so that a commit from now on shows next time
    if (!sDataVersion.ready() && sDataVersion.prepare(db.get(), "PRAGMA data_version") != SQLITE_OK) {
        failStorage(0);
        return false;
    }
    StmtScope scope(sDataVersion);
    if (sDataVersion.step() != SQLITE_ROW) {
        failStorage(0);
        return false;
    }
    const std::int64_t version = sDataVersion.columnInt(0);
    if (version != dataVersion) {
        dataVersion = version;
        forgetReads();
    }
    return true;
}

void DataFile::Impl::forgetReads() {
    batch.valid = false;
    cache.clear();
}

bool DataFile::Impl::begin() {
    if (Impl& o = owner(); o.unit) {
        if (o.unitFailed) failStorage("an earlier write of this change failed");
        return !o.unitFailed;
    }
    if (!sBegin.ready()) sBegin.prepare(db.get(), "BEGIN IMMEDIATE");
    const int rc = sBegin.step();
    sBegin.reset();
    if (rc != SQLITE_DONE) {
        failStorage(rc);
        return false;
    }
    return true;
}

bool DataFile::Impl::commit() {
    if (Impl& o = owner(); o.unit) return !o.unitFailed;
    if (!sCommit.ready()) sCommit.prepare(db.get(), "COMMIT");
    const int rc = sCommit.step();
    sCommit.reset();
    if (rc != SQLITE_DONE) {
        failStorage(rc);
        rollback();
        return false;
    }
    return true;
}

void DataFile::Impl::rollback() {
    if (Impl& o = owner(); o.unit) o.unitFailed = true;
    if (sqlite3_get_autocommit(db.get())) return;
    if (!sRollback.ready()) sRollback.prepare(db.get(), "ROLLBACK");
    sRollback.step();
    sRollback.reset();
}

void DataFile::Impl::closeConnection() {
    batchDecipher.stop();
    keys.clear();
    updates.clear();
    for (Stmt* s : {&sDataVersion, &sByPos, &sNextPos, &sInsert, &sKeysAt, &sDelete, &sHoldOf, &sHoldTake,
                    &sHoldClear, &sReleaseMine, &sReleaseOne, &sCount, &sBegin, &sCommit, &sRollback})
        *s = Stmt();
    watch.detach();
    db.close();
    sodium_memzero(cipherKey.data(), cipherKey.size());
    open = false;
    batch = Batch();
    cursor = Cursor();
    cache.clear();
    dataVersion = -1;
    current = 0;
    holdArmed = false;
    heldHere.clear();
    bulk = false;
}

// --- opening

namespace {

struct Meta {
    std::int64_t format = 0, recordLength = 0;
    std::string prefix, keys;
    std::vector<unsigned char> salt, verifier;
    KdfCost cost{0, 0};
    std::optional<std::uint64_t> fileKeyId;  // none in files written before keys of their own
};

bool isUnreadable(int rc) { return (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT; }
bool isHeld(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

// One try of an open waits this long for a file that another program holds; DataFile::open
// tries again until the lock time-out, asking the program in between.
constexpr int OPEN_TRY_MS = 250;

// How a program that writes nothing opens a file it may not write: read only, and when the
// directory takes no -shm file either, as a file that does not change while it reads (a
// -wal file left there means changes not yet in the file itself: those are read through it).
Db::Access accessFor(const FileEnv& env, const std::filesystem::path& file) {
    if (!env.readsOnly()) return Db::Access::ReadWrite;
    const auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (::access(file.c_str(), W_OK) == 0 && ::access(dir.c_str(), W_OK) == 0) return Db::Access::ReadWrite;
    std::error_code ec;
    const auto wal = std::filesystem::path(file.string() + "-wal");
    if (std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0) return Db::Access::ReadOnly;
    return Db::Access::Immutable;
}

// A file the storage cannot read is one of ours, damaged, when its header still shows the
// database signature or this system's application id; anything else is a foreign file.
int unreadableFileCode(const std::string& path) {
    unsigned char header[72] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const std::size_t got = f ? std::fread(header, 1, sizeof header, f) : 0;
    if (f) std::fclose(f);
    if (got < sizeof header) return NOT_A_DATA_FILE;
    const bool signature = std::memcmp(header, "SQLite format 3", 16) == 0;
    const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                             (std::uint32_t{header[70]} << 8) | header[71];
    return signature || id == static_cast<std::uint32_t>(schema::APPLICATION_ID) ? DAMAGED_FILE : NOT_A_DATA_FILE;
}

}  // namespace

int DataFile::Impl::openConnection(bool checkKeyDeclarations) {
    if (env.storage().engine != Storage::Engine::Sqlite) {
        failStorage("no engine for this storage");
        return error;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path(), ec)) {
        fail(FILE_NOT_FOUND);
        return error;
    }
    heldElsewhere = false;
    const Db::Access access = accessFor(env, path());
    if (int rc = db.open(path(), false, access); rc != SQLITE_OK) {
        fail(ACCESS_DENIED);
        return error;
    }
    db.setBusyTimeout(OPEN_TRY_MS);

    Stmt appId;
    int rc = appId.prepare(db.get(), "PRAGMA application_id");
    if (rc == SQLITE_OK) rc = appId.step();
    if (isHeld(rc)) {
        appId = Stmt();
        db.close();
        heldElsewhere = true;
        error = STORAGE_ERROR;
        errorText = "THE FILE IS HELD BY ANOTHER PROGRAM";
        return error;
    }
    db.setBusyTimeout(std::max(1, env.lockTimeout()) * 1000);
    if (isUnreadable(rc) || (rc == SQLITE_ROW && appId.columnInt(0) != schema::APPLICATION_ID)) {
        appId = Stmt();
        db.close();
        fail(isUnreadable(rc) ? unreadableFileCode(path()) : NOT_A_DATA_FILE);
        return error;
    }
    appId = Stmt();
    // A file opened read only stays in the journal mode it has (WAL, as every file is made). A
    // station's save is a person's typed work: each commit is synced to the log before it
    // returns (bulk loads relax this and end with a checkpoint instead).
    const std::string settings = std::string(access == Db::Access::ReadWrite ? "PRAGMA journal_mode=WAL; " : "") +
                                 "PRAGMA synchronous=FULL; PRAGMA mmap_size=" +
                                 std::to_string(mapSize(std::filesystem::file_size(path(), ec)));
    if (rc == SQLITE_ROW) rc = db.exec(settings);
    if (rc != SQLITE_OK) {
        isUnreadable(rc) ? fail(DAMAGED_FILE) : failStorage(rc);
        db.close();
        return error;
    }

    Meta meta;
    {
        Stmt read;
        if (read.prepare(db.get(), "SELECT name, value FROM meta WHERE name NOT LIKE '%.%'") != SQLITE_OK) {
            read = Stmt();
            db.close();
            fail(DAMAGED_FILE);  // the application id says it is ours
            return error;
        }
        while ((rc = read.step()) == SQLITE_ROW) {
            const std::string name = read.columnText(0);
            auto blob = read.columnBlob(1);
            if (name == "format") meta.format = read.columnInt(1);
            else if (name == "record_length") meta.recordLength = read.columnInt(1);
            else if (name == "prefix") meta.prefix = read.columnText(1);
            else if (name == "keys") meta.keys = read.columnText(1);
            else if (name == "salt") meta.salt.assign(blob.begin(), blob.end());
            else if (name == "verifier") meta.verifier.assign(blob.begin(), blob.end());
            else if (name == "kdf_ops") meta.cost.ops = static_cast<std::uint64_t>(read.columnInt(1));
            else if (name == "kdf_mem") meta.cost.memBytes = static_cast<std::uint64_t>(read.columnInt(1));
            else if (name == "key_id") meta.fileKeyId = static_cast<std::uint64_t>(read.columnInt(1));
        }
        if (rc != SQLITE_DONE) {
            isUnreadable(rc) ? fail(DAMAGED_FILE) : failStorage(rc);
            read = Stmt();
            db.close();
            return error;
        }
    }
    if (meta.format != schema::FORMAT_VERSION || meta.prefix != layout.prefix ||
        meta.recordLength != layout.recordLength) {
        db.close();
        fail(NOT_A_DATA_FILE);
        return error;
    }
    if (meta.salt.size() != SALT_BYTES || meta.verifier.size() != VERIFIER_BYTES) {
        db.close();
        fail(DAMAGED_FILE);
        return error;
    }
    if (!meta.cost.writable()) {
        db.close();
        fail(NOT_A_DATA_FILE);
        errorText += ": ITS KEY COST IS NOT ONE THIS SYSTEM WRITES";
        return error;
    }
    bool derived = false;
    const unsigned char* k = env.keyFor(meta.salt, meta.cost, derived);
    if (!derived) {
        db.close();
        failStorage("the owner password key cannot be derived");
        return error;
    }
    if (meta.fileKeyId) fileKeyFrom(k, *meta.fileKeyId, cipherKey);
    else std::memcpy(cipherKey.data(), k, cipherKey.size());
    keyCost = meta.cost;
    const auto verifier = verifierFor(cipherKey);
    if (sodium_memcmp(verifier.data(), meta.verifier.data(), VERIFIER_BYTES) != 0) {
        closeConnection();
        fail(WRONG_PASSWORD);
        return error;
    }
    return finishOpen(checkKeyDeclarations, meta.keys);
}

// The connection is ready and the key known: the statements, the keys' check when asked,
// and the first look at the file's version.
int DataFile::Impl::finishOpen(bool checkKeyDeclarations, const std::string& storedKeys) {
    prepareSql();
    if (checkKeyDeclarations && (storedKeys != schema::keyDeclarations(layout) || probeIndexes() != OK)) {
        const int code = error == STORAGE_ERROR ? STORAGE_ERROR : KEYS_MUST_BE_REBUILT;
        std::string text = code == STORAGE_ERROR ? errorText : files::errorText(code);
        closeConnection();
        error = code;
        errorText = std::move(text);
        return error;
    }
    if (checkKeyDeclarations && !host) sweepAbandoned();
    open = true;
    watch.attach(db.get());
    if (!refreshVersion()) {
        std::string text = errorText;
        closeConnection();
        error = STORAGE_ERROR;
        errorText = std::move(text);
        return error;
    }
    ok();
    return OK;
}

// A companion's tables lie in its host's file: it reads them on the host's connection and
// under the host's key. A host file made before the companion was declared lacks them,
// which is 46: rebuilding the keys adds them.
int DataFile::Impl::openCompanion(bool checkKeyDeclarations) {
    if (!host || !host->open) {
        fail(FILE_NOT_OPEN);
        return error;
    }
    db.borrow(host->db.get());
    std::string prefix, keyDecl;
    std::int64_t length = -1;
    {
        Stmt read;
        int rc = read.prepare(db.get(), "SELECT name, value FROM meta WHERE name IN (?1, ?2, ?3)");
        if (rc != SQLITE_OK) {
            failStorage(rc);
            db.close();
            return error;
        }
        const std::string names[] = {schema::metaName(layout, "prefix"), schema::metaName(layout, "record_length"),
                                     schema::metaName(layout, "keys")};
        for (int i = 0; i < 3; ++i) read.bindText(i + 1, names[i]);
        while ((rc = read.step()) == SQLITE_ROW) {
            const std::string name = read.columnText(0);
            if (name == names[0]) prefix = read.columnText(1);
            else if (name == names[1]) length = read.columnInt(1);
            else keyDecl = read.columnText(1);
        }
        if (rc != SQLITE_DONE) {
            failStorage(rc);
            read = Stmt();
            db.close();
            return error;
        }
    }
    if (prefix.empty() && checkKeyDeclarations) {
        db.close();
        fail(KEYS_MUST_BE_REBUILT);
        return error;
    }
    if (prefix != layout.prefix || length != layout.recordLength) {
        db.close();
        fail(NOT_A_DATA_FILE);
        return error;
    }
    std::memcpy(cipherKey.data(), host->cipherKey.data(), cipherKey.size());
    keyCost = host->keyCost;
    return finishOpen(checkKeyDeclarations, keyDecl);
}

// The quick check of the keys: every index the layout declares is there as declared, and
// the first and last entries of each agree with their records.
int DataFile::Impl::probeIndexes() {
    std::unordered_map<std::string, std::string> present;
    {
        Stmt list;
        if (list.prepare(db.get(),
                         "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = '" +
                             recordsTable + "' AND sql IS NOT NULL") != SQLITE_OK) {
            failStorage(0);
            return error;
        }
        int rc;
        while ((rc = list.step()) == SQLITE_ROW) present[list.columnText(0)] = list.columnText(1);
        if (rc != SQLITE_DONE) {
            fail(KEYS_MUST_BE_REBUILT);
            return error;
        }
    }
    for (const KeyDesc& k : layout.keys) {
        auto found = present.find(schema::indexName(layout, k));
        if (found == present.end() || found->second != schema::createIndexSql(layout, k)) {
            fail(KEYS_MUST_BE_REBUILT);
            return error;
        }
        const std::string c = schema::keyColumn(k);
        for (const char* order : {"", " DESC"}) {
            Stmt probe;
            const std::string sql = "SELECT count(*) FROM (SELECT pos, " + c + " AS v FROM " + recordsTable +
                                    " INDEXED BY " + schema::indexName(layout, k) + " WHERE " + c +
                                    " IS NOT NULL ORDER BY " + c + order + " LIMIT 32) AS i JOIN " + recordsTable +
                                    " AS r ON r.pos = i.pos WHERE r." + c + " IS NOT i.v";
            int rc = probe.prepare(db.get(), sql);
            if (rc == SQLITE_OK) rc = probe.step();
            if (rc != SQLITE_ROW || probe.columnInt(0) != 0) {
                fail(KEYS_MUST_BE_REBUILT);
                return error;
            }
        }
    }
    ok();
    return OK;
}

DataFile::DataFile(FileEnv& env, const FileLayout& layout, unsigned char* buffer)
    : impl_(std::make_unique<Impl>(env, layout, buffer)) {
    schema::requireValidNames(layout);
    if (layout.host) throw std::logic_error(std::string(layout.prefix) + " is opened only beside its host file");
}

DataFile::DataFile(DataFile& host, const FileLayout& layout, unsigned char* buffer)
    : impl_(std::make_unique<Impl>(host.impl_->env, layout, buffer)) {
    schema::requireValidNames(layout);
    if (layout.host != &host.layout())
        throw std::logic_error(std::string(layout.prefix) + " is no companion of " + std::string(host.layout().fileName));
    impl_->host = host.impl_.get();
    impl_->host->companions.push_back(impl_.get());
}

DataFile::~DataFile() {
    close();
    if (Impl* host = impl_->host) std::erase(host->companions, impl_.get());
    for (Impl* companion : impl_->companions) companion->host = nullptr;
}

const FileLayout& DataFile::layout() const { return impl_->layout; }
unsigned char* DataFile::buffer() { return impl_->buffer; }
bool DataFile::isOpen() const { return impl_->open; }
int DataFile::error() const { return impl_->error; }
const std::string& DataFile::errorText() const { return impl_->errorText; }
std::int32_t DataFile::pointer() const { return static_cast<std::int32_t>(impl_->lastPointer); }

void DataFile::open() {
    if (impl_->open) {
        impl_->ok();
        return;
    }
    if (impl_->layout.host) {
        impl_->openCompanion(true);
        return;
    }
    // A file another program holds to itself is waited for up to the lock time-out; the
    // program may give up sooner.
    using Clock = std::chrono::steady_clock;
    const auto since = Clock::now();
    const auto limit = std::chrono::seconds(std::max(1, impl_->env.lockTimeout()));
    for (;;) {
        impl_->openConnection(true);
        if (!impl_->heldElsewhere) return;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since);
        const FileEnv::OpenWait& ask = impl_->env.openWait();
        if (waited >= limit || (ask && !ask(impl_->layout.fileName, waited))) return;
    }
}

void DataFile::close() {
    Impl& d = *impl_;
    if (!d.open) {
        d.ok();
        return;
    }
    // A companion's statements run on this connection: they go first.
    for (Impl* companion : d.companions)
        if (companion->open) {
            companion->releaseAll();
            companion->closeConnection();
        }
    if (d.unit) abandonUnit();
    if (d.bulk) abandonBulk();
    d.releaseAll();
    d.closeConnection();
    d.ok();
}

void DataFile::clear(Clear how) {
    clearRecord(impl_->layout, impl_->buffer, how);
    impl_->ok();
}

std::int64_t DataFile::records() {
    Impl& d = *impl_;
    if (!d.open) {
        d.fail(FILE_NOT_OPEN);
        return 0;
    }
    if (!d.sCount.ready() && d.sCount.prepare(d.db.get(), "SELECT count(*) FROM " + d.recordsTable) != SQLITE_OK) {
        d.failStorage(0);
        return 0;
    }
    StmtScope scope(d.sCount);
    if (d.sCount.step() != SQLITE_ROW) {
        d.failStorage(0);
        return 0;
    }
    d.ok();
    return d.sCount.columnInt(0);
}

// --- units

void DataFile::beginUnit() {
    Impl& o = impl_->owner();
    if (!o.open) return impl_->fail(FILE_NOT_OPEN);
    if (o.unit || o.bulk) return impl_->fail(ACCESS_DENIED);
    if (!o.begin()) {
        impl_->error = o.error;
        impl_->errorText = o.errorText;
        return;
    }
    o.unit = true;
    o.unitFailed = false;
    impl_->ok();
}

void DataFile::commitUnit() {
    Impl& o = impl_->owner();
    if (!o.unit) return impl_->fail(NO_CURRENT_RECORD);
    if (o.unitFailed) {
        abandonUnit();
        return impl_->failStorage("an earlier write of this change failed; nothing was written");
    }
    o.unit = false;
    if (!o.commit()) {
        for (Impl* c : o.companions) c->unitWritten.clear(), c->forgetReads();
        o.unitWritten.clear();
        o.forgetReads();
        impl_->error = o.error;
        impl_->errorText = o.errorText;
        return;
    }
    // The holds these writes ended are gone for good only now.
    for (Impl* c : o.companions) {
        for (std::int64_t pos : c->unitWritten) c->heldHere.erase(pos);
        c->unitWritten.clear();
    }
    for (std::int64_t pos : o.unitWritten) o.heldHere.erase(pos);
    o.unitWritten.clear();
    impl_->ok();
}

void DataFile::abandonUnit() {
    Impl& o = impl_->owner();
    o.unit = false;
    o.unitFailed = false;
    o.rollback();
    o.forgetReads();
    o.unitWritten.clear();
    for (Impl* c : o.companions) {
        c->forgetReads();
        c->unitWritten.clear();
    }
    impl_->ok();
}

KdfCost DataFile::keyCost() const { return impl_->keyCost; }

// --- creating

int DataFile::create(FileEnv& env, const FileLayout& layout, std::string* text) {
    schema::requireValidNames(layout);
    if (layout.host) throw std::logic_error(std::string(layout.prefix) + " is created with its host file");
    auto report = [&](int code, const std::string& detail) {
        if (text) *text = detail.empty() ? std::string(files::errorText(code)) : std::string(files::errorText(code)) + ": " + detail;
        return code;
    };
    if (env.storage().engine != Storage::Engine::Sqlite) return report(STORAGE_ERROR, "no engine for this storage");
    const std::filesystem::path target = env.dataDir() / std::string(layout.fileName);
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return report(FILE_EXISTS, target.string());
    // Built under a temporary name and linked into place, so that no station ever opens a
    // half-made file and an existing file is never overwritten.
    const std::filesystem::path temp = target.string() + ".new-" + env.stationId();
    std::filesystem::remove(temp, ec);
    const KdfCost cost = env.createCost();
    const auto salt = env.installationSalt();
    const std::uint64_t fileKeyId = randomFileKeyId();
    bool derived = false;
    const unsigned char* k = env.keyFor(salt, cost, derived);
    if (!derived) return report(STORAGE_ERROR, "the owner password key cannot be derived");
    CipherKey key{};
    sodium_mlock(key.data(), key.size());
    fileKeyFrom(k, fileKeyId, key);
    const auto verifier = verifierFor(key);
    sodium_munlock(key.data(), key.size());
    {
        Db db;
        if (db.open(temp.string(), true) != SQLITE_OK) return report(ACCESS_DENIED, temp.string());
        // Shared by the office group, nothing for others, whatever the umask; the storage gives
        // the file's log and shared memory the file's own rights.
        if (::chmod(temp.c_str(), DATA_FILE_RIGHTS) != 0) {
            const int saved = errno;
            db.close();
            std::filesystem::remove(temp, ec);
            return report(ACCESS_DENIED, temp.string() + ": " + std::strerror(saved));
        }
        std::string sql = "PRAGMA application_id = " + std::to_string(schema::APPLICATION_ID) + ";BEGIN;" +
                          schema::createTablesSql(layout) + "COMMIT;";
        int rc = db.exec(sql);
        Stmt put;
        if (rc == SQLITE_OK) rc = put.prepare(db.get(), "INSERT INTO meta(name, value) VALUES(?1, ?2)");
        auto row = [&](const char* name, auto&& bind) {
            if (rc != SQLITE_OK) return;
            put.bindText(1, name);
            bind();
            rc = put.step() == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
            put.reset();
        };
        row("format", [&] { put.bindInt(2, schema::FORMAT_VERSION); });
        row("prefix", [&] { put.bindText(2, layout.prefix); });
        row("record_length", [&] { put.bindInt(2, layout.recordLength); });
        row("keys", [&] { put.bindText(2, schema::keyDeclarations(layout)); });
        row("salt", [&] { put.bindBlob(2, salt); });
        row("verifier", [&] { put.bindBlob(2, verifier); });
        row("kdf_ops", [&] { put.bindInt(2, static_cast<std::int64_t>(cost.ops)); });
        row("kdf_mem", [&] { put.bindInt(2, static_cast<std::int64_t>(cost.memBytes)); });
        row("key_id", [&] { put.bindInt(2, static_cast<std::int64_t>(fileKeyId)); });
        for (const FileLayout* companion : layout.companions) {
            const std::string prefixRow = schema::metaName(*companion, "prefix");
            const std::string lengthRow = schema::metaName(*companion, "record_length");
            const std::string keysRow = schema::metaName(*companion, "keys");
            row(prefixRow.c_str(), [&] { put.bindText(2, companion->prefix); });
            row(lengthRow.c_str(), [&] { put.bindInt(2, companion->recordLength); });
            row(keysRow.c_str(), [&] { put.bindText(2, schema::keyDeclarations(*companion)); });
        }
        put = Stmt();
        if (rc == SQLITE_OK) rc = db.exec("PRAGMA journal_mode=WAL");
        if (rc != SQLITE_OK) {
            const std::string message = db.message();
            db.close();
            std::filesystem::remove(temp, ec);
            return report(STORAGE_ERROR, message);
        }
    }
    const int linked = ::link(temp.c_str(), target.c_str());
    const int linkError = errno;
    std::filesystem::remove(temp, ec);
    std::filesystem::remove(temp.string() + "-wal", ec);
    std::filesystem::remove(temp.string() + "-shm", ec);
    if (linked != 0)
        return report(linkError == EEXIST ? FILE_EXISTS : ACCESS_DENIED,
                      target.string() + ": " + std::strerror(linkError));
    if (text) text->clear();
    return OK;
}

}  // namespace zor::files
