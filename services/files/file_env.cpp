/*
 * Holds what the opened data files of one owner password share: the storage settings, a station
 * id, wait settings and the cipher keys derived from that password. A key is looked up by a hash
 * of salt and cost. deriveAhead may start the slow derivation on a thread of its own; keyFor then
 * returns the stored key, waits for the started derivation or derives the key itself. One mutex
 * guards the keys, the derivations and the installation salt, while the plain settings are read
 * and written without a lock.
 */
#include <pthread.h>
#include <sched.h>
#include <sodium.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "services/files/cipher.hpp"
#include "services/files/data_file.hpp"
#include "services/process/locked_bytes.hpp"

namespace zor::files {
namespace {

using Identity = std::array<unsigned char, 32>;

// What a derived key is found by: a hash of the salt and the cost (one password per FileEnv).
Identity keyIdentity(std::span<const unsigned char> salt, KdfCost cost) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 32);
    // The two cost fields have a fixed width and follow the salt, so salts of different length
    // cannot run into them. The same salt at another cost gives another identity, as it gives
    // another key.
    crypto_generichash_update(&state, salt.data(), salt.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&cost.ops), sizeof cost.ops);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&cost.memBytes), sizeof cost.memBytes);
    Identity out{};
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

std::string newStationId() {
    // The library must be initialised before its random bytes are used. Process 4321 gets "P4321-"
    // and 16 hex digits, so two environments in one process still differ.
    initCrypto();
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    char hex[2 * sizeof random + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    std::string id = "P";
    id += std::to_string(::getpid());
    id += '-';
    id += hex;
    return id;
}

// A new thread waits on its creator's core, for milliseconds at times, while the creator goes
// on working there: the derivation is sent to another core the process may run on.
void toAnotherCore(std::thread& worker) {
    cpu_set_t cores;
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < 2) return;
    const int cpu = ::sched_getcpu();
    if (cpu < 0) return;
    const auto here = static_cast<std::size_t>(cpu);
    if (!CPU_ISSET(here, &cores)) return;
    // With cores 0 to 3 allowed and the caller on 2, the worker is left 0, 1 and 3. The result of
    // the call is ignored: if it fails, the derivation still runs, just wherever it is scheduled.
    CPU_CLR(here, &cores);
    ::pthread_setaffinity_np(worker.native_handle(), sizeof cores, &cores);
}

}  // namespace

struct FileEnv::Impl {
    std::filesystem::path dataDir;
    Storage storage;
    process::LockedBytes password;
    std::string stationId = newStationId();
    int lockTimeout = 60;
    KdfCost createCost = KdfCost::standard();
    std::optional<std::array<unsigned char, SALT_BYTES>> installationSalt;
    // Keys derived through this environment, by salt and cost: Argon2id runs once per salt
    // however many files and stations open. Kept in locked memory, wiped with the environment.
    std::mutex keysMutex;
    std::map<Identity, process::LockedBytes> keys;
    // Derivations started ahead (deriveAhead), each on its own thread until keyFor takes it.
    struct Pending {
        std::thread worker;
        process::LockedBytes key{KEY_BYTES};
        bool ok = false;
        std::atomic<bool> done{false};  // key and ok are written: keyFor need not wait for the thread's end
    };
    std::map<Identity, std::unique_ptr<Pending>> pending;
    std::vector<std::unique_ptr<Pending>> taken;  // by keyFor; their threads are joined here
    ~Impl() {
        // Running threads write into their Pending and read the password, so they are joined
        // before the members go. Destroying a joinable std::thread would end the program. Closing
        // may therefore wait for a derivation.
        for (auto& [identity, p] : pending) p->worker.join();
        for (auto& p : taken) p->worker.join();
    }
    WaitNotice waitNotice;
    OpenWait openWait;
    bool readsOnly = false;
};

FileEnv::FileEnv(std::filesystem::path dataDir, std::string ownerPassword, KdfCost createCost, Storage storage)
    : impl_(std::make_unique<Impl>()) {
    impl_->dataDir = std::move(dataDir);
    impl_->storage = std::move(storage);
    impl_->password = process::LockedBytes(ownerPassword);
    // The wipe clears this parameter's buffer and has to follow the line above, or the keys would
    // be derived from zero bytes.
    sodium_memzero(ownerPassword.data(), ownerPassword.size());
    impl_->createCost = createCost;
}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
FileEnv::~FileEnv() = default;

const std::filesystem::path& FileEnv::dataDir() const { return impl_->dataDir; }
const Storage& FileEnv::storage() const { return impl_->storage; }
const std::string& FileEnv::stationId() const { return impl_->stationId; }
// A negative time-out counts as 0: -5 is stored as 0.
void FileEnv::setLockTimeout(int seconds) { impl_->lockTimeout = seconds < 0 ? 0 : seconds; }
int FileEnv::lockTimeout() const { return impl_->lockTimeout; }

void FileEnv::useMinimumKdfCostForTests() { impl_->createCost = KdfCost::minimum(); }
KdfCost FileEnv::createCost() const { return impl_->createCost; }
// The wait for a hold tests the notice for empty before its first call but not before the closing
// one, so it must not be cleared during a wait.
void FileEnv::setWaitNotice(WaitNotice notice) { impl_->waitNotice = std::move(notice); }
const FileEnv::WaitNotice& FileEnv::waitNotice() const { return impl_->waitNotice; }
void FileEnv::setOpenWait(OpenWait ask) { impl_->openWait = std::move(ask); }
const FileEnv::OpenWait& FileEnv::openWait() const { return impl_->openWait; }
void FileEnv::setReadsOnly(bool readsOnly) { impl_->readsOnly = readsOnly; }
bool FileEnv::readsOnly() const { return impl_->readsOnly; }

// Drawn at the first call and the same from then on. The span points into the environment and ends
// with it.
std::span<const unsigned char> FileEnv::installationSalt() {
    std::lock_guard lock(impl_->keysMutex);
    if (!impl_->installationSalt) impl_->installationSalt = randomSalt();
    return *impl_->installationSalt;
}

void FileEnv::deriveAhead(std::span<const unsigned char> salt, KdfCost cost) {
    const Identity identity = keyIdentity(salt, cost);
    std::lock_guard lock(impl_->keysMutex);
    if (impl_->keys.count(identity) || impl_->pending.count(identity)) return;
    auto pending = std::make_unique<Impl::Pending>();
    Impl::Pending* p = pending.get();
    try {
        // The thread keeps a plain pointer to the Pending, which stays valid because only its
        // unique_ptr moves later. The salt is copied because the caller's span may end before the
        // thread does.
        p->worker = std::thread([p, &password = impl_->password,
                                 salt = std::vector<unsigned char>(salt.begin(), salt.end()), cost] {
            p->ok =
                deriveKey(password.text(), salt, cost, std::span<unsigned char, KEY_BYTES>(p->key.data(), KEY_BYTES));
            // The release store pairs with the acquire in keyFor, which makes ok and the key bytes
            // visible there.
            p->done.store(true, std::memory_order_release);
            p->done.notify_one();
        });
        toAnotherCore(p->worker);
    } catch (const std::system_error&) {
        return;  // keyFor derives it
    }
    impl_->pending.emplace(identity, std::move(pending));
}

// On failure the result is null, ok is false and nothing is stored, so a later call derives again.
const unsigned char* FileEnv::keyFor(std::span<const unsigned char> salt, KdfCost cost, bool& ok) {
    const Identity identity = keyIdentity(salt, cost);
    std::unique_lock lock(impl_->keysMutex);
    auto found = impl_->keys.find(identity);
    if (found == impl_->keys.end()) {
        if (auto ahead = impl_->pending.find(identity); ahead != impl_->pending.end()) {
            Impl::Pending& p = *ahead->second;
            // Kept instead of destroyed, because the thread may still be in notify_one or not yet
            // joined when its key is used.
            impl_->taken.push_back(std::move(ahead->second));
            impl_->pending.erase(ahead);
            // Waiting without the mutex lets other callers get their keys. The reference p
            // survives this, as it names the heap object and not the map entry.
            lock.unlock();
            p.done.wait(false, std::memory_order_acquire);
            lock.lock();
            if (!p.ok) {
                ok = false;
                return nullptr;
            }
            found = impl_->keys.emplace(identity, std::move(p.key)).first;
        } else {
            // Derived with the mutex held, so a second caller for the same key waits and then
            // finds it stored.
            process::LockedBytes key(KEY_BYTES);
            if (!deriveKey(impl_->password.text(), salt, cost,
                           std::span<unsigned char, KEY_BYTES>(key.data(), KEY_BYTES))) {
                ok = false;
                return nullptr;
            }
            found = impl_->keys.emplace(identity, std::move(key)).first;
        }
    }
    ok = true;
    return found->second.data();  // the locked block stays put while the environment lives
}

}  // namespace zor::files
