// What stopped stations leave in a file's holds table, cleared when a station opens the file:
// holds older than the lock time-out, and the blank record an add form wrote (its placeholder)
// when the station that wrote it is gone and the record was never filled in.
#include <sodium.h>

#include "services/files/data_file_impl.hpp"

namespace zor::files {
std::vector<unsigned char> placeholderMark(std::span<const unsigned char> sealed) {
    std::vector<unsigned char> mark(crypto_generichash_BYTES);
    crypto_generichash(mark.data(), mark.size(), sealed.data(), sealed.size(), nullptr, 0);
    return mark;
}

DataFile::Sweep DataFile::lastSweep() const { return impl_->swept; }

std::vector<DataFile::HoldRow> DataFile::holdsNow() {
    Impl& d = *impl_;
    std::vector<HoldRow> rows;
    if (!d.open) return d.fail(FILE_NOT_OPEN), rows;
    if (!d.engine->holdsNow(rows)) return d.failStorage(), std::vector<HoldRow>{};
    d.ok();
    return rows;
}

}  // namespace zor::files
