// Opening, closing and creating a data file; its units; the connection's housekeeping.
#include <sodium.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include "services/files/data_file_impl.hpp"
#include "services/files/field_image.hpp"
#include "services/files/pg_engine.hpp"
#include "services/files/schema.hpp"
#include "services/files/sqlite_engine.hpp"

namespace zor::files {

// Wall-clock time with its fraction: 1500 ms after the clock's epoch gives 1.5. It can jump when
// the system clock is set, unlike the steady clock open() measures its wait with.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// --- results

void DataFile::Impl::fail(int code) {
    error = code;
    errorText = files::errorText(code);
}

void DataFile::Impl::failStorage() {
    if (engine->connectionLost()) {
        // The flag is set on the owner, where begin() and refreshVersionAsked() look before they
        // use the connection, so the next of them tries to reconnect first.
        owner().lostConnection = true;
        return failStorage("THE CONNECTION TO THE SERVER WAS LOST: " + engine->message());
    }
    failStorage(engine->message());
}

void DataFile::Impl::failStorage(const std::string& text) {
    error = STORAGE_ERROR;
    errorText = std::string(files::errorText(STORAGE_ERROR)) + ": " + text;
}

DataFile::Impl::Impl(FileEnv& e, const FileLayout& l, unsigned char* b)
    : env(e), layout(l), buffer(b), engine(makeEngine(e, l)) {
    // Locked memory keeps the key out of swap. The key has one place for the whole life of the
    // object; closeConnection() only zeroes it, and the destructor unlocks it.
    sodium_mlock(cipherKey.data(), cipherKey.size());
}

DataFile::Impl::~Impl() { sodium_munlock(cipherKey.data(), cipherKey.size()); }  // also wipes it

// Leaves a blank record holding just the key value that was looked for, so the caller still sees
// what it asked. With no current record, but the position kept in lastPointer, pointer() can still
// name the damaged one.
void DataFile::Impl::failDamaged(std::int64_t pos, int key, const KeyValue* value) {
    if (buffer) clearRecord(layout, buffer, Clear::Blank);  // a rebuild reads without one
    if (buffer && value && key != RECORD_ORDER && !value->null) {
        const FieldDesc& f = layout.fields[layout.keys[static_cast<std::size_t>(key)].field];
        if (value->text)
            std::memcpy(buffer + f.offset, value->bytes.data(), std::min<std::size_t>(f.size, value->bytes.size()));
        else setNumber(f, buffer + f.offset, value->number);
    }
    current = 0;
    lastPointer = pos;
    failDamagedAside(pos);
}

void DataFile::Impl::failNotFoundBy(std::int64_t pos, int key, const KeyValue& value) {
    failDamaged(pos, key, &value);
    errorText += foundByText(layout, key);
}

const KeyDesc& DataFile::Impl::declaredKey(int key) const {
    // RECORD_ORDER is -1 and is refused here too: callers that allow it must handle it before they
    // ask for a key. An undeclared key is a mistake in the program, hence a throw and not an error
    // code.
    if (key < 0 || static_cast<std::size_t>(key) >= layout.keys.size())
        throw std::out_of_range("no key " + std::to_string(key) + " in " + std::string(layout.fileName));
    return layout.keys[static_cast<std::size_t>(key)];
}

const KeyDesc& DataFile::Impl::numberKey(int key) const {
    const KeyDesc& k = declaredKey(key);
    if (isTextField(layout.fields[k.field].type))
        throw std::logic_error(std::string(k.name) + " of " + std::string(layout.fileName) + " is a text key");
    return k;
}

void DataFile::Impl::failDamagedAside(std::int64_t pos) {
    // Sets the error alone: buffer, current record and lastPointer stay as they were, which is the
    // difference from failDamaged().
    error = DAMAGED_RECORD;
    errorText = std::string(files::errorText(DAMAGED_RECORD)) + ": record " + std::to_string(pos) + " of " +
                std::string(layout.fileName);
}

// --- the connection

bool DataFile::Impl::refreshVersionAsked() {
    if (owner().lostConnection && !owner().reconnect()) return false;
    bool failed = false;
    // The batch read ahead and the read cache are dropped together, as both may hold records from
    // before the change. A failed look returns false, so the caller does not go on with what is in
    // memory.
    if (engine->changedSinceLastLook(failed)) forgetReads();
    if (failed) failStorage();
    return !failed;
}

void DataFile::Impl::forgetReads() {
    batch.valid = false;
    cache.clear();
}

bool DataFile::Impl::begin() {
    // Inside a unit the transaction already runs, so nothing is begun. Once a write of the unit
    // has failed, the later ones are refused here.
    if (Impl& o = owner(); o.unit) {
        if (o.unitFailed) failStorage("an earlier write of this change failed");
        return !o.unitFailed;
    }
    if (owner().lostConnection && !owner().reconnect()) return false;
    if (!engine->begin()) return failStorage(), false;
    return true;
}

bool DataFile::Impl::commit() {
    // Inside a unit this only reports whether the unit still stands; the storage commits when
    // commitUnit() has cleared the flag and calls this again.
    if (Impl& o = owner(); o.unit) return !o.unitFailed;
    if (!engine->commit()) return failStorage(), false;
    return true;
}

void DataFile::Impl::rollback() {
    // Marking the unit failed makes begin() refuse its remaining writes and commitUnit() abandon
    // it, so no part of it is committed after a rollback.
    if (Impl& o = owner(); o.unit) o.unitFailed = true;
    engine->rollback();
}

// Closes and reopens the host with its open companions, then puts back cursors, current records
// and holds. These are copied first because closeConnection() clears them.
bool DataFile::Impl::reconnect() {
    if (bulk || unit) return false;  // their transaction went with the connection
    struct Kept {
        Impl* file;
        Cursor cursor;
        std::int64_t current, lastPointer;
        std::unordered_set<std::int64_t> held;
    };
    std::vector<Kept> kept;
    for (Impl* c : companions)
        if (c->open) {
            c->settleCursor();  // the batch goes with the connection
            kept.push_back({c, c->cursor, c->current, c->lastPointer, c->heldHere});
        }
    settleCursor();
    const Kept mine{this, cursor, current, lastPointer, heldHere};
    // Companions close before the host whose connection they use, and reopen after it.
    for (const Kept& k : kept) k.file->closeConnection();
    closeConnection();
    // Cleared before opening, because refreshVersionAsked() and begin() would start another
    // reconnect while it is set.
    lostConnection = false;
    if (openConnection(true) != OK) {
        // Still open to the program, without a connection: the next use tries again.
        lostConnection = true;
        // closeConnection() cleared this flag, and the companions' too. They are set again, and
        // the companions get the same error, so that each file of the group reports the failure.
        open = true;
        for (const Kept& k : kept) {
            k.file->open = true;
            k.file->error = error;
            k.file->errorText = errorText;
        }
        return false;
    }
    auto restore = [](const Kept& k) {
        k.file->cursor = k.cursor;
        k.file->current = k.current;
        k.file->lastPointer = k.lastPointer;
        k.file->heldHere = k.held;
    };
    restore(mine);
    // A companion that cannot be reopened stays closed with its own error, and its kept position
    // is dropped; the host's reconnection still counts as done.
    for (const Kept& k : kept)
        if (k.file->openCompanion(true) == OK) restore(k);
    return true;
}

void DataFile::Impl::closeConnection() {
    // Deciphering is stopped before the key is zeroed and the batch replaced, so that neither
    // changes under it.
    batchDecipher.stop();
    engine->close();
    sodium_memzero(cipherKey.data(), cipherKey.size());
    open = false;
    batch = Batch();
    cursor = Cursor();
    cache.clear();
    current = 0;
    holdArmed = false;
    heldHere.clear();
    bulk = false;
}

// --- opening

int DataFile::Impl::lookOver(bool checkKeyDeclarations, LookedOver& out) {
    StoredMeta& meta = out.meta;
    if (const int code = engine->open(meta, heldElsewhere); code != OK) {
        code == STORAGE_ERROR ? failStorage() : fail(code);
        // The engine's own words replace the general text here. open() reads heldElsewhere after
        // each try to decide whether to wait and try again.
        if (heldElsewhere) errorText = engine->message();
        return error;
    }
    // Closes the engine before reporting, so a refused file leaves no connection behind.
    auto refuse = [&](int code) {
        engine->close();
        fail(code);
        return error;
    };
    if (meta.format != schema::FORMAT_VERSION || meta.prefix != layout.prefix ||
        meta.recordLength != layout.recordLength)
        return refuse(NOT_A_DATA_FILE);
    if (meta.salt.size() != SALT_BYTES || meta.verifier.size() != VERIFIER_BYTES) return refuse(DAMAGED_FILE);
    // Checked before deriveAhead(), so a cost outside the bounds starts no derivation.
    if (!meta.cost.writable()) {
        refuse(NOT_A_DATA_FILE);
        errorText += ": ITS KEY COST IS NOT ONE THIS SYSTEM WRITES";
        return error;
    }
    // The keys' check reads no record: it runs while the key is derived. Its result waits for
    // the password's check, whose code comes first.
    env.deriveAhead(meta.salt, meta.cost);
    out.keysCode = checkKeys(checkKeyDeclarations, meta.keys, out.keysText);
    out.abandonedLeft = checkKeyDeclarations && engine->abandonedLeft(env.lockTimeout());
    if (checkKeyDeclarations) engine->warmUp();
    // Clears the error checkKeys() may have left. Its code and text wait in out, and finishOpen()
    // reports them once the password has proved right.
    ok();
    return OK;
}

int DataFile::Impl::openConnection(bool checkKeyDeclarations) {
    LookedOver looked;
    if (prepared && checkKeyDeclarations) {
        looked = std::move(*prepared);
        // Moving from the optional's value does not empty it; without the reset, the next open
        // would take the look-over a second time, its strings already moved away.
        prepared.reset();
    } else {
        // A look-over prepared with the key check does not serve an open without it: its
        // connection is closed and the file looked over afresh.
        if (prepared) engine->close();
        prepared.reset();
        if (lookOver(checkKeyDeclarations, looked) != OK) return error;
    }
    const StoredMeta& meta = looked.meta;
    bool derived = false;
    const unsigned char* k = env.keyFor(meta.salt, meta.cost, derived);
    if (!derived) {
        engine->close();
        failStorage("the owner password key cannot be derived");
        return error;
    }
    // A file with an id of its own gets a subkey; one without an id uses the installation's key as
    // it is.
    if (meta.fileKeyId) fileKeyFrom(k, *meta.fileKeyId, cipherKey);
    else std::memcpy(cipherKey.data(), k, cipherKey.size());
    keyCost = meta.cost;
    const auto verifier = verifierFor(cipherKey);
    // The comparison takes the same time wherever the bytes differ. On a mismatch
    // closeConnection() also zeroes the key just tried.
    if (sodium_memcmp(verifier.data(), meta.verifier.data(), VERIFIER_BYTES) != 0) {
        closeConnection();
        fail(WRONG_PASSWORD);
        return error;
    }
    return finishOpen(looked.keysCode, looked.keysText, checkKeyDeclarations && !host && looked.abandonedLeft);
}

int DataFile::Impl::checkKeys(bool checkKeyDeclarations, const std::string& storedKeys, std::string& text) {
    if (!checkKeyDeclarations) return OK;
    // The declarations are compared first, as text; the indexes are probed only when they agree,
    // so a changed declaration answers without a probe.
    int code = storedKeys != schema::keyDeclarations(layout) ? KEYS_MUST_BE_REBUILT : engine->probeIndexes();
    if (code != OK) {
        code == STORAGE_ERROR ? failStorage() : fail(code);
        text = errorText;
    }
    return code;
}

// The connection is ready and the key known: the keys' check as found, the sweep when asked,
// and the first look at the file's version.
int DataFile::Impl::finishOpen(int keysCode, const std::string& keysText, bool sweep) {
    if (keysCode != OK) {
        // Closed before the error is set: the caller gets the keys' code, and the file counts as
        // not open.
        closeConnection();
        error = keysCode;
        errorText = keysText;
        return error;
    }
    if (sweep) swept = engine->sweepAbandoned(env.lockTimeout());
    open = true;
    if (!refreshVersion()) {
        std::string text = errorText;
        closeConnection();
        // Whatever code the first look left, it is reported as a storage error with the message
        // kept.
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
    std::string prefix, keyDecl;
    std::int64_t length = -1;
    if (engine->openCompanion(*host->engine, prefix, length, keyDecl) != OK) {
        failStorage();
        engine->close();
        return error;
    }
    if (prefix.empty() && checkKeyDeclarations) {
        engine->close();
        fail(KEYS_MUST_BE_REBUILT);
        return error;
    }
    if (prefix != layout.prefix || length != layout.recordLength) {
        engine->close();
        fail(NOT_A_DATA_FILE);
        return error;
    }
    // The password needs no second check: the host is open, so its key has already matched the
    // verifier.
    std::memcpy(cipherKey.data(), host->cipherKey.data(), cipherKey.size());
    keyCost = host->keyCost;
    std::string keysText;
    const int keysCode = checkKeys(checkKeyDeclarations, keyDecl, keysText);
    return finishOpen(keysCode, keysText, false);
}

DataFile::DataFile(FileEnv& env, const FileLayout& layout, unsigned char* buffer)
    : impl_(std::make_unique<Impl>(env, layout, buffer)) {
    schema::requireValidNames(layout);
    if (layout.host) throw std::logic_error(std::string(layout.prefix) + " is opened only beside its host file");
}

DataFile::DataFile(DataFile& host, const FileLayout& layout, unsigned char* buffer)
    : impl_(std::make_unique<Impl>(host.impl_->env, layout, buffer)) {
    schema::requireValidNames(layout);
    // Compares addresses, not contents: the companion's layout must point at the very layout
    // object its host was made with. The throw comes before the two are linked, so a refused
    // companion leaves no pointer in the host's list.
    if (layout.host != &host.layout())
        throw std::logic_error(std::string(layout.prefix) + " is no companion of " +
                               std::string(host.layout().fileName));
    impl_->host = host.impl_.get();
    impl_->host->companions.push_back(impl_.get());
}

DataFile::~DataFile() {
    close();
    // Either side may go first: a companion takes itself off the host's list, and a host clears
    // its companions' pointers, after which their open() answers FILE_NOT_OPEN.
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
    // At least one second: a time-out of 0 still waits up to 1 s. Only a file held elsewhere is
    // tried again; other results end the loop at once.
    const auto limit = std::chrono::seconds(std::max(1, impl_->env.lockTimeout()));
    for (;;) {
        impl_->openConnection(true);
        if (!impl_->heldElsewhere) return;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since);
        const FileEnv::OpenWait& ask = impl_->env.openWait();
        if (waited >= limit || (ask && !ask(impl_->layout.fileName, waited))) return;
    }
}

void DataFile::startOpen() {
    Impl& d = *impl_;
    if (d.open || d.layout.host || d.prepared) return;
    d.engine->startOpen();
}

void DataFile::prepareOpen() {
    Impl& d = *impl_;
    if (d.open || d.layout.host || d.prepared) return;
    Impl::LookedOver looked;
    // A failure leaves prepared empty, so that open() looks the file over from the start.
    if (d.lookOver(true, looked) == OK) d.prepared = std::move(looked);
    d.ok();  // what kept it from being prepared, open() finds again and tells
}

void DataFile::close() {
    Impl& d = *impl_;
    // A file prepared but not opened still has its connection, though open is false, so this comes
    // before the test below.
    if (d.prepared) {
        d.prepared.reset();
        d.engine->close();
    }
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
    // An unfinished unit or bulk load is undone, not committed. This and the release of the holds
    // need the connection, which therefore closes last.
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

// Returns 0 both for an empty file and on failure; error() tells them apart.
std::int64_t DataFile::records() {
    Impl& d = *impl_;
    if (!d.open) {
        d.fail(FILE_NOT_OPEN);
        return 0;
    }
    std::int64_t n = 0;
    if (!d.engine->count(n)) {
        d.failStorage();
        return 0;
    }
    d.ok();
    return n;
}

// --- units

void DataFile::beginUnit() {
    // The unit belongs to the owner, whichever of its files the call came through. Errors the
    // owner meets are copied to the file that was asked, as that is where the caller looks.
    Impl& o = impl_->owner();
    if (!o.open) return impl_->fail(FILE_NOT_OPEN);
    if (o.unit || o.bulk) return impl_->fail(ACCESS_DENIED);
    if (!o.begin()) {
        impl_->error = o.error;
        impl_->errorText = o.errorText;
        return;
    }
    // Set after begin(), which would otherwise take the unit as already running and start no
    // transaction.
    o.unit = true;
    o.unitFailed = false;
    impl_->ok();
}

void DataFile::commitUnit() {
    Impl& o = impl_->owner();
    if (!o.unit) return impl_->fail(NO_CURRENT_RECORD);
    if (o.unitFailed) {
        // Abandoned first, since abandonUnit() ends by clearing the error that is set next.
        abandonUnit();
        return impl_->failStorage("an earlier write of this change failed; nothing was written");
    }
    o.unit = false;
    if (!o.commit()) {
        // The lists are emptied without holdEnded(), so these holds are not counted as ended.
        // Reads are forgotten because memory may show records as the lost unit wrote them.
        for (Impl* c : o.companions) c->unitWritten.clear(), c->forgetReads();
        o.unitWritten.clear();
        o.forgetReads();
        impl_->error = o.error;
        impl_->errorText = o.errorText;
        return;
    }
    // The holds these writes ended are gone for good only now.
    for (Impl* c : o.companions) {
        for (std::int64_t pos : c->unitWritten) c->holdEnded(pos);
        c->unitWritten.clear();
    }
    for (std::int64_t pos : o.unitWritten) o.holdEnded(pos);
    o.unitWritten.clear();
    impl_->ok();
}

void DataFile::abandonUnit() {
    Impl& o = impl_->owner();
    // Cleared before rollback(), which would mark a unit still running as failed.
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
    // Gives back the code and, when the caller passed a text, fills it with the general message
    // and any detail.
    auto report = [&](int code, const std::string& detail) {
        if (text)
            *text = detail.empty() ? std::string(files::errorText(code))
                                   : std::string(files::errorText(code)) + ": " + detail;
        return code;
    };
    const KdfCost cost = env.createCost();
    const auto salt = env.installationSalt();
    // A new id for each file gives it a key of its own, though the salt and the one derivation are
    // shared.
    const std::uint64_t fileKeyId = randomFileKeyId();
    bool derived = false;
    const unsigned char* k = env.keyFor(salt, cost, derived);
    if (!derived) return report(STORAGE_ERROR, "the owner password key cannot be derived");
    CipherKey key{};
    sodium_mlock(key.data(), key.size());
    fileKeyFrom(k, fileKeyId, key);
    const auto verifier = verifierFor(key);
    // Unlocking also wipes the key, which is no longer needed: storage is given the cost, salt,
    // verifier and id, not the key.
    sodium_munlock(key.data(), key.size());
    std::string detail;
    const int code = createStorage(env, layout, NewFileMeta{cost, salt, verifier, fileKeyId}, detail);
    if (code != OK) return report(code, detail);
    if (text) text->clear();
    return OK;
}

std::unique_ptr<Engine> makeEngine(FileEnv& env, const FileLayout& layout) {
    // createStorage() chooses by the same test; the two must agree, or a file would be created in
    // one storage and opened in the other.
    if (env.storage().engine == Storage::Engine::Postgresql) return std::make_unique<PgEngine>(env, layout);
    return std::make_unique<SqliteEngine>(env, layout);
}

int createStorage(FileEnv& env, const FileLayout& layout, const NewFileMeta& meta, std::string& text) {
    if (env.storage().engine == Storage::Engine::Postgresql) return PgEngine::create(env, layout, meta, text);
    return SqliteEngine::create(env, layout, meta, text);
}

}  // namespace zor::files
