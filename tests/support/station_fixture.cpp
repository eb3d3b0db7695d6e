/*
 * Builds the data directories and stations that tests run on. For SQLite, a set of empty files is
 * created once and copied into each new directory; for PostgreSQL, each DataDir gets a new
 * database and creates its tables there. A HeadlessStation then opens every file of such a
 * directory with the same password, and addAccount and addAgent fill records through its buffers.
 */
#include "support/station_fixture.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "data/all_files.hpp"
#include "support/pg_server.hpp"

namespace zor::testing {

namespace {

// Memory-backed when the machine has it: the tests write a lot and need no durability.
std::filesystem::path scratchRoot() {
    // With an error code, a missing /dev/shm gives false instead of an exception, and the
    // temporary directory is used.
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

std::filesystem::path freshDirectory(const char* stem) {
    // mkdtemp replaces the six X characters in place, so the string must be writable and
    // afterwards holds the real name.
    std::string pattern = (scratchRoot() / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// The empty files are made once per test program and copied for every directory.
class EmptyFiles {
public:
    EmptyFiles() : dir_(freshDirectory("zor-empty")) {
        files::FileEnv creator(dir_, FIXTURE_PASSWORD);
        creator.useMinimumKdfCostForTests();
        for (const auto& entry : data::ALL_FILES) {
            std::string text;
            if (files::DataFile::create(creator, *entry.layout, &text) != files::OK)
                throw std::runtime_error("cannot create " + std::string(entry.layout->fileName) + ": " + text);
        }
    }
    ~EmptyFiles() {
        // A death test's child ends through exit() too: the files stay for the parent.
        if (::getpid() != maker_) return;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // copy_file throws when the target already exists, so the directory must not hold these files
    // yet.
    void copyTo(const std::filesystem::path& to) const {
        for (const auto& entry : data::ALL_FILES)
            std::filesystem::copy_file(dir_ / entry.layout->fileName, to / entry.layout->fileName);
    }

private:
    std::filesystem::path dir_;
    // Taken at construction, so a forked child sees a different getpid() in the destructor.
    pid_t maker_ = ::getpid();
};

}  // namespace

DataDir::DataDir(files::Storage::Engine engine) : path_(freshDirectory("zor-data")) {
    if (engine == files::Storage::Engine::Sqlite) {
        // Created by the first SQLite DataDir and reused by later ones, which then pay only for
        // the copying.
        static const EmptyFiles empty;
        empty.copyTo(path_);
        return;
    }
    auto& server = PgServer::shared();
    // The engine and connection must be set before the environment below is given storage_.
    storage_.engine = engine;
    storage_.connection = server.socketConnection(server.createDatabase());
    files::FileEnv creator(path_, FIXTURE_PASSWORD, files::KdfCost::standard(), storage_);
    creator.useMinimumKdfCostForTests();
    for (const auto& entry : data::ALL_FILES) {
        std::string text;
        if (files::DataFile::create(creator, *entry.layout, &text) != files::OK)
            throw std::runtime_error("cannot create " + std::string(entry.layout->fileName) + ": " + text);
    }
}

// Removes the directory only; a PostgreSQL database stays until its server is removed.
DataDir::~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

HeadlessStation::HeadlessStation(const DataDir& dir)
    : env(dir.path(), FIXTURE_PASSWORD, files::KdfCost::standard(), dir.storage()) {
    // The station points at a member of this same object, which is one reason it must not be
    // copied.
    st.scr = &scr;
    for (files::DataFile* f : st.allFiles()) {
        f->open();
        if (f->error() != files::OK)
            throw std::runtime_error("cannot open " + std::string(f->layout().fileName) + ": " + f->errorText());
    }
}

HeadlessStation::~HeadlessStation() = default;

std::int32_t addAccount(station::Station& st, int code, std::string_view company, std::string_view city,
                        std::string_view state) {
    // addRecord clears the buffer before calling this, so the fields not set here keep their
    // cleared values. The code is narrowed to 16 bits and must lie within -32768 to 32767.
    return addRecord(st.accounts, [&] {
        st.ACC.ACCTCODE = static_cast<std::int16_t>(code);
        st.ACC.COMPANY = company;
        st.ACC.CITY = city;
        st.ACC.STATE = state;
    });
}

std::int32_t addAgent(station::Station& st, int code, std::string_view name, std::string_view city,
                      std::string_view state) {
    return addRecord(st.agents, [&] {
        st.AGT.AGTCODE = static_cast<std::int16_t>(code);
        st.AGT.NAME = name;
        st.AGT.CITY = city;
        st.AGT.STATE = state;
    });
}

}  // namespace zor::testing
