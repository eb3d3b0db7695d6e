#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "services/files/cipher.hpp"
#include "services/files/data_file.hpp"

namespace zor::files {
namespace {

// Keys already derived in this process, by a hash of (password, salt, cost): Argon2id runs
// once per process per installation, however many files and stations open.
struct KeyCache {
    std::mutex mutex;
    std::map<std::array<unsigned char, 32>, CipherKey> keys;
};

KeyCache& keyCache() {
    static KeyCache cache;
    return cache;
}

std::array<unsigned char, 32> cacheIdentity(std::string_view password, std::span<const unsigned char> salt,
                                            KdfCost cost) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 32);
    const std::uint64_t size = password.size();
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&size), sizeof size);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    crypto_generichash_update(&state, salt.data(), salt.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&cost.ops), sizeof cost.ops);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&cost.memBytes), sizeof cost.memBytes);
    std::array<unsigned char, 32> out{};
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

std::string newStationId() {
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

bool minimumCostRequested() {
    const char* value = std::getenv("ZOR_TEST_MINIMUM_KDF");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

struct FileEnv::Impl {
    std::filesystem::path dataDir;
    std::string password;
    std::string stationId = newStationId();
    int lockTimeout = 60;
    KdfCost createCost = minimumCostRequested() ? KdfCost::minimum() : KdfCost::standard();
};

FileEnv::FileEnv(std::filesystem::path dataDir, std::string ownerPassword) : impl_(std::make_unique<Impl>()) {
    impl_->dataDir = std::move(dataDir);
    impl_->password = std::move(ownerPassword);
}

FileEnv::~FileEnv() {
    sodium_memzero(impl_->password.data(), impl_->password.size());
}

const std::filesystem::path& FileEnv::dataDir() const { return impl_->dataDir; }
const std::string& FileEnv::stationId() const { return impl_->stationId; }
void FileEnv::setLockTimeout(int seconds) { impl_->lockTimeout = seconds < 0 ? 0 : seconds; }
int FileEnv::lockTimeout() const { return impl_->lockTimeout; }
const std::string& FileEnv::password() const { return impl_->password; }

void FileEnv::useMinimumKdfCostForTests() { impl_->createCost = KdfCost::minimum(); }
KdfCost FileEnv::createCost() const { return impl_->createCost; }

const unsigned char* FileEnv::keyFor(std::span<const unsigned char> salt, bool& ok) {
    return keyFor(salt, KdfCost::standard(), ok);
}

const unsigned char* FileEnv::keyFor(std::span<const unsigned char> salt, KdfCost cost, bool& ok) {
    KeyCache& cache = keyCache();
    const auto identity = cacheIdentity(impl_->password, salt, cost);
    std::lock_guard lock(cache.mutex);
    auto found = cache.keys.find(identity);
    if (found == cache.keys.end()) {
        CipherKey key{};
        if (!deriveKey(impl_->password, salt, cost, key)) {
            ok = false;
            return nullptr;
        }
        found = cache.keys.emplace(identity, key).first;
    }
    ok = true;
    return found->second.data();  // map nodes stay put, so the pointer lives with the process
}

}  // namespace zor::files
