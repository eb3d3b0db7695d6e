#pragma once
// One station on a generated data directory, on a timed key script instead of a terminal,
// with the files of a program opened through G_OPENFILES as the program opens them.
#include <filesystem>
#include <span>

#include "bench/key_clock.hpp"
#include "services/screen/screen.hpp"
#include "station/open_files.hpp"
#include "station/station.hpp"

namespace zor::bench {

class BenchStation {
public:
    // storage: where the files are, by default the SQLite files of dir.
    BenchStation(const std::filesystem::path& dir, std::span<const station::SharedFile> files,
                 const files::Storage& storage = {});
    ~BenchStation();
    BenchStation(const BenchStation&) = delete;
    BenchStation& operator=(const BenchStation&) = delete;

    files::FileEnv env;
    KeyClock keys;
    screen::Screen scr{keys};
    station::Station st{env};

private:
    std::span<const station::SharedFile> files_;
};

}  // namespace zor::bench
