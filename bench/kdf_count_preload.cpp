// libzor_kdf_count.so: preloaded into a program the benchmarks run whole, it counts the
// owner-password key derivations (Argon2id through libsodium) the program makes and writes
// the count to the file named by ZOR_BENCH_KDF_COUNT after each one.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char countFile[4096];
int derivations = 0;

// Read at load: a program may clear its environment before it derives a key.
__attribute__((constructor)) void rememberCountFile() {
    if (const char* f = std::getenv("ZOR_BENCH_KDF_COUNT")) std::snprintf(countFile, sizeof countFile, "%s", f);
}

void counted() {
    ++derivations;
    if (countFile[0] == 0) return;
    const int fd = open(countFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d\n", derivations);
    if (write(fd, text, static_cast<std::size_t>(n)) < 0) {}
    close(fd);
}

thread_local int depth = 0;  // crypto_pwhash may call crypto_pwhash_argon2id: one derivation

}  // namespace

extern "C" {

int crypto_pwhash(unsigned char* out, unsigned long long outlen, const char* passwd, unsigned long long passwdlen,
                  const unsigned char* salt, unsigned long long opslimit, std::size_t memlimit, int alg) {
    using Fn = int (*)(unsigned char*, unsigned long long, const char*, unsigned long long, const unsigned char*,
                       unsigned long long, std::size_t, int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "crypto_pwhash"));
    ++depth;
    const int rc = real(out, outlen, passwd, passwdlen, salt, opslimit, memlimit, alg);
    if (--depth == 0) counted();
    return rc;
}

int crypto_pwhash_argon2id(unsigned char* out, unsigned long long outlen, const char* passwd,
                           unsigned long long passwdlen, const unsigned char* salt, unsigned long long opslimit,
                           std::size_t memlimit, int alg) {
    using Fn = int (*)(unsigned char*, unsigned long long, const char*, unsigned long long, const unsigned char*,
                       unsigned long long, std::size_t, int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "crypto_pwhash_argon2id"));
    ++depth;
    const int rc = real(out, outlen, passwd, passwdlen, salt, opslimit, memlimit, alg);
    if (--depth == 0) counted();
    return rc;
}
}
