// Rebuilding every key of a file from its records, and the full check of keys against
// records. How the storage rebuilds, and what it needs to do so, is the engine's.
#include "services/files/data_file_impl.hpp"

namespace zor::files {

// The count of moved records is dropped here; success or failure shows only in the error state.
void DataFile::rebuildKeys() { repairAs(false); }

// A result of 0 can mean that nothing was moved or that the repair failed; the error state tells
// which.
std::int64_t DataFile::repair() { return repairAs(true); }

std::int64_t DataFile::repairAs(bool moveDamagedAside) {
    if (impl_->host) {
        // A companion's keys live in its host's file and are rebuilt with the host's.
        if (!impl_->host->open) return impl_->fail(FILE_NOT_OPEN), 0;
        Impl& h = *impl_->host;
        const std::int64_t moved = h.rebuildAll(moveDamagedAside);
        // The work ran on the host, but the caller asks this companion for the outcome, so code
        // and text are copied over, on success too.
        impl_->error = h.error;
        impl_->errorText = h.errorText;
        return moved;
    }
    return impl_->rebuildAll(moveDamagedAside);
}

// Works on an open or a closed file: a closed one is opened for the rebuild and closed again
// afterwards. It is refused while a bulk or a unit is under way.
std::int64_t DataFile::Impl::rebuildAll(bool moveDamagedAside) {
    Impl& d = *this;
    const bool wasOpen = d.open;
    if (d.bulk || d.unit) return d.fail(ACCESS_DENIED), 0;
    if (!wasOpen && d.openConnection(false) != OK) return 0;
    d.forgetReads();
    for (Impl* c : d.companions) c->engine->forgetStatements();

    // The file's own layout comes first, its companions follow. The pointers are borrowed from d
    // and serve only during the engine's call.
    std::vector<const FileLayout*> layouts{&d.layout};
    for (const FileLayout* companion : d.layout.companions) layouts.push_back(companion);
    const OpenSealed openSealed = [&d](const FileLayout& of, std::int64_t pos, std::span<const unsigned char> sealed,
                                       unsigned char* out) {
        // One cipher key serves all the layouts; prefix and position tell the records apart. The
        // buffer at out must hold recordLength bytes of the layout passed in, not of the main one.
        return openBody(d.cipherKey, of.prefix, pos, sealed, {out, of.recordLength});
    };
    std::int64_t moved = 0;
    std::string text;
    const int code = d.engine->rebuild(layouts, moveDamagedAside, openSealed, moved, text);
    if (!wasOpen) {
        d.closeConnection();
    } else {
        // Done after a failed rebuild as well, so that no read cached meanwhile, here or in an
        // open companion, outlives it.
        d.refreshVersion();
        d.forgetReads();
        for (Impl* c : d.companions)
            if (c->open) c->forgetReads();
    }
    if (code == OK) {
        d.ok();
        return moved;
    }
    // Set after the closing or refreshing above, so the rebuild's own code is what remains. A
    // count reached before the failure is not returned.
    d.error = code;
    d.errorText =
        text.empty() ? std::string(files::errorText(code)) : std::string(files::errorText(code)) + ": " + text;
    return 0;
}

// Goes from the structure to the indexes to every row, and stops at the first problem, so later
// ones go unreported. Only this file's own layout is compared, not those of its companions.
void DataFile::checkKeys() {
    Impl& d = *impl_;
    if (!d.open) return d.fail(FILE_NOT_OPEN);
    {
        std::string detail;
        const int code = d.engine->checkStructure(detail);
        if (code == STORAGE_ERROR) return d.failStorage(detail);
        if (code != OK) {
            d.fail(code);
            if (!detail.empty()) d.errorText += ": " + detail;
            return;
        }
    }
    if (const int code = d.engine->probeIndexes(); code != OK)
        return code == STORAGE_ERROR ? d.failStorage() : d.fail(code);
    std::vector<unsigned char> record(d.layout.recordLength);
    KeyValue expected;
    bool mismatch = false;
    const bool read = d.engine->everyRow(
        [&](std::int64_t pos, std::span<const unsigned char> sealed, const std::vector<KeyValue>& stored) {
            if (!d.decipher(pos, sealed, record.data())) return true;  // counted by the reads
            for (std::size_t i = 0; i < d.layout.keys.size(); ++i) {
                const KeyDesc& k = d.layout.keys[i];
                // The key is worked out anew from the deciphered record and compared with the
                // stored one at the same index, so the engine must deliver stored keys in the
                // order of layout.keys.
                keyValueOf(d.layout.fields[k.field], k, record.data(), expected);
                if (!sameKeyValue(expected, stored[i])) {
                    d.fail(KEYS_MUST_BE_REBUILT);
                    d.errorText += ": record " + std::to_string(pos) + ", " + std::string(k.name);
                    mismatch = true;
                    return false;
                }
            }
            return true;
        });
    // Looked at before the result of everyRow(), because the callback stopped the walk itself: the
    // key error already set must not be replaced by a storage error.
    if (mismatch) return;
    if (!read) return d.failStorage();
    d.ok();
}

}  // namespace zor::files
