/*
 * Wraps libsodium for the data files: a password and salt become a key through Argon2id, a
 * numbered subkey of it serves one file, and record bodies are sealed and opened under such a key.
 * sealBody() and openBody() build the same associated data from prefix and position, so a body
 * copied to another position does not open there. The only shared state is an atomic count of
 * derivations.
 */
#include "services/files/cipher.hpp"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zor::files {
namespace {

constexpr std::size_t AD_MAX = 64;

// Writes the prefix, cut to 56 bytes, then the position lowest byte first, whatever the machine's
// byte order. Prefix ACC at position 258 gives A, C, C, 2, 1 and six zeros, 11 bytes. Sealed
// bodies depend on this form: changed, they no longer open.
std::size_t associatedData(std::string_view prefix, std::int64_t pos, unsigned char* ad) {
    const std::size_t n = std::min(prefix.size(), AD_MAX - 8);
    std::memcpy(ad, prefix.data(), n);
    auto u = static_cast<std::uint64_t>(pos);
    for (int i = 0; i < 8; ++i) ad[n + static_cast<std::size_t>(i)] = static_cast<unsigned char>(u >> (8 * i));
    return n + 8;
}

}  // namespace

// 19 MiB and two passes: the common recommendation for Argon2id with low memory.
KdfCost KdfCost::standard() { return {2, 19u * 1024u * 1024u}; }
KdfCost KdfCost::minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

bool KdfCost::writable() const {
    const KdfCost least = minimum(), most = standard();
    return ops >= least.ops && ops <= most.ops && memBytes >= least.memBytes && memBytes <= most.memBytes;
}

void initCrypto() {
    // A repeated call returns 1, not an error, so functions that need the library can call this
    // without asking who came first.
    if (sodium_init() < 0) {
        std::fputs("libsodium cannot start\n", stderr);
        std::abort();
    }
}

std::array<unsigned char, SALT_BYTES> randomSalt() {
    static_assert(SALT_BYTES == crypto_pwhash_SALTBYTES);
    initCrypto();
    std::array<unsigned char, SALT_BYTES> salt{};
    randombytes_buf(salt.data(), salt.size());
    return salt;
}

namespace {
std::atomic<std::int64_t> g_derivations{0};
}  // namespace

std::int64_t keyDerivations() { return g_derivations.load(); }

bool deriveKey(std::string_view password, std::span<const unsigned char> salt, KdfCost cost,
               std::span<unsigned char, KEY_BYTES> key) {
    initCrypto();
    if (salt.size() != crypto_pwhash_SALTBYTES) return false;
    if (!cost.writable()) return false;
    // Counted after the two refusals, so a wrong salt size or cost does not count, while a
    // derivation that fails does.
    ++g_derivations;
    return crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(), cost.ops,
                         static_cast<std::size_t>(cost.memBytes), crypto_pwhash_ALG_ARGON2ID13) == 0;
}

void fileKeyFrom(const unsigned char* installationKey, std::uint64_t fileKeyId, CipherKey& key) {
    static_assert(KEY_BYTES == crypto_kdf_KEYBYTES);
    static constexpr char context[crypto_kdf_CONTEXTBYTES + 1] = "ZORDATA1";
    // The same installation key, id and context give the same file key; changing the context would
    // lock out existing files.
    crypto_kdf_derive_from_key(key.data(), key.size(), fileKeyId, context, installationKey);
}

std::uint64_t randomFileKeyId() {
    initCrypto();
    std::uint64_t id = 0;
    randombytes_buf(&id, sizeof id);
    return id >> 1;  // kept as a positive SQLite integer
}

std::array<unsigned char, VERIFIER_BYTES> verifierFor(const CipherKey& key) {
    static constexpr char text[] = "ZOR owner password verifier";
    std::array<unsigned char, VERIFIER_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text), sizeof text - 1,
                       key.data(), key.size());
    return out;
}

std::size_t sealedSize(std::size_t plainSize) {
    // The nonce takes 24 bytes and the tag 16, so a body of 100 bytes is stored as 140.
    return crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plainSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;
}

void sealBody(const CipherKey& key, std::string_view prefix, std::int64_t pos, std::span<const unsigned char> plain,
              std::vector<unsigned char>& out) {
    unsigned char ad[AD_MAX];
    const std::size_t adSize = associatedData(prefix, pos, ad);
    // Sized before the nonce pointer is taken, since resizing may move the bytes.
    out.resize(sealedSize(plain.size()));
    unsigned char* nonce = out.data();
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &written,
                                               plain.data(), plain.size(), ad, adSize, nullptr, nonce, key.data());
}

bool openBody(const CipherKey& key, std::string_view prefix, std::int64_t pos, std::span<const unsigned char> sealed,
              std::span<unsigned char> plain) {
    // Must come first: a shorter input would make the length subtraction below wrap round, and
    // decryption writes as many bytes as the sealed size implies.
    if (sealed.size() != sealedSize(plain.size())) return false;
    unsigned char ad[AD_MAX];
    const std::size_t adSize = associatedData(prefix, pos, ad);
    const unsigned char* nonce = sealed.data();
    unsigned long long written = 0;
    return crypto_aead_xchacha20poly1305_ietf_decrypt(
               plain.data(), &written, nullptr, sealed.data() + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
               sealed.size() - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, ad, adSize, nonce, key.data()) == 0 &&
           written == plain.size();
}

}  // namespace zor::files
