#include "bench/bench_station.hpp"

#include "bench/bench_data.hpp"

namespace zor::bench {

BenchStation::BenchStation(const std::filesystem::path& dir, std::span<const station::SharedFile> files,
                           const files::Storage& storage)
    : env(dir, ownerPassword(), files::KdfCost::standard(), storage), files_(files) {
    st.scr = &scr;
    station::G_OPENFILES(st, files_);  // a file that cannot open stops in the stop window, on Ctrl-Esc
}

BenchStation::~BenchStation() { station::closeFiles(st, files_); }

}  // namespace zor::bench
