#pragma once
// Enciphering of record bodies and the owner-password key: XChaCha20-Poly1305 with a fresh
// nonce per write and the file prefix and record position as associated data; the key comes
// from Argon2id over the password and the installation salt.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "services/files/kdf_cost.hpp"

namespace zor::files {

constexpr std::size_t KEY_BYTES = 32;
constexpr std::size_t SALT_BYTES = 16;
constexpr std::size_t VERIFIER_BYTES = 32;
using CipherKey = std::array<unsigned char, KEY_BYTES>;

void initCrypto();  // stops the program when libsodium cannot start
std::array<unsigned char, SALT_BYTES> randomSalt();
bool deriveKey(std::string_view password, std::span<const unsigned char> salt, KdfCost cost,
               std::span<unsigned char, KEY_BYTES> key);
// How many times this process has run the key derivation (tests and benchmarks count them).
std::int64_t keyDerivations();
// The key of one data file from the installation's key: files that share a salt (and so the
// one derivation) still have keys of their own, told apart by a random id kept in the file.
void fileKeyFrom(const unsigned char* installationKey, std::uint64_t fileKeyId, CipherKey& key);
std::uint64_t randomFileKeyId();

// A keyed hash of a fixed text that tells whether a key is the file's without revealing it.
std::array<unsigned char, VERIFIER_BYTES> verifierFor(const CipherKey& key);

std::size_t sealedSize(std::size_t plainSize);
// out = nonce || ciphertext || tag
void sealBody(const CipherKey& key, std::string_view prefix, std::int64_t pos, std::span<const unsigned char> plain,
              std::vector<unsigned char>& out);
// false when the body was not sealed under this key, prefix and position
bool openBody(const CipherKey& key, std::string_view prefix, std::int64_t pos, std::span<const unsigned char> sealed,
              std::span<unsigned char> plain);

}  // namespace zor::files
