// Copying a file between storages as it is stored (zoradmin migrate): the copy is made with
// the file's own key material, and every record goes at its position with its key columns and
// its body still sealed. The seal binds the prefix and the position, so the bodies open in
// the copy as they did in the file, and nothing is deciphered on the way.
#include <sodium.h>

#include "services/files/data_file_impl.hpp"
#include "services/files/engine.hpp"

namespace zor::files {

int DataFile::createCopy(FileEnv& target, std::string* text) const {
    const Impl& d = *impl_;
    auto report = [&](int code, const std::string& detail) {
        if (text) *text = std::string(files::errorText(code)) + (detail.empty() ? "" : ": " + detail);
        return code;
    };
    if (d.host) throw std::logic_error(std::string(d.layout.prefix) + " is copied with its host file");
    if (!d.open) return report(FILE_NOT_OPEN, "");
    // The stored salt, cost, file key and verifier, as they are: read on a connection of its own.
    auto engine = makeEngine(d.env, d.layout);
    StoredMeta meta;
    bool heldElsewhere = false;
    if (!engine || engine->open(meta, heldElsewhere) != OK)
        return report(STORAGE_ERROR, engine ? engine->message() : "no engine for this storage");
    engine->close();
    if (!meta.fileKeyId)
        return report(NOT_A_DATA_FILE, "written before each file had a key of its own; zoradmin rekey writes it anew");
    std::string detail;
    const int code =
        createStorage(target, d.layout, NewFileMeta{meta.cost, meta.salt, meta.verifier, *meta.fileKeyId}, detail);
    if (code != OK) return report(code, detail);
    if (text) text->clear();
    return OK;
}

void DataFile::copyStoredInto(DataFile& target) {
    Impl& d = *impl_;
    Impl& t = *target.impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    if (!t.open) return t.fail(FILE_NOT_OPEN);
    if (!t.bulk) return t.failStorage("a copy is written inside a bulk load");
    bool written = true;
    const bool read = d.engine->everyRow(
        [&](std::int64_t pos, std::span<const unsigned char> sealed, const std::vector<KeyValue>& keys) {
            const Written w = t.engine->insert(pos, keys, sealed);
            if (w == Written::Done) return true;
            if (w == Written::Duplicate) t.fail(DUPLICATE_KEY);
            else t.failStorage();
            written = false;
            return false;
        });
    if (!written) return d.ok();
    if (!read) return d.failStorage();
    // Positions of records deleted at the end of the file are not used again in the copy.
    std::int64_t last = 0;
    if (!d.engine->lastPosition(last)) return d.failStorage();
    if (!t.engine->keepAbove(last)) return t.failStorage();
    d.ok();
    t.ok();
}

std::array<unsigned char, 32> DataFile::storedDigest() {
    Impl& d = *impl_;
    std::array<unsigned char, 32> digest{};
    if (!d.open) return d.fail(FILE_NOT_OPEN), digest;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, digest.size());
    const auto number = [&](std::int64_t n) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(n) >> (8 * i));
        crypto_generichash_update(&state, bytes, sizeof bytes);
    };
    const auto block = [&](const unsigned char* data, std::size_t size) {
        number(static_cast<std::int64_t>(size));
        crypto_generichash_update(&state, data, size);
    };
    const bool read = d.engine->everyRow(
        [&](std::int64_t pos, std::span<const unsigned char> sealed, const std::vector<KeyValue>& keys) {
            number(pos);
            block(sealed.data(), sealed.size());
            for (const KeyValue& k : keys) {
                number(k.null ? 0 : k.text ? 1 : 2);
                if (k.null) continue;
                if (k.text) block(reinterpret_cast<const unsigned char*>(k.bytes.data()), k.bytes.size());
                else number(k.number);
            }
            return true;
        });
    crypto_generichash_final(&state, digest.data(), digest.size());
    if (!read) return d.failStorage(), std::array<unsigned char, 32>{};
    d.ok();
    return digest;
}

}  // namespace zor::files
