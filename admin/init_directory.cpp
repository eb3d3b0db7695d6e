/*
 * Sets up a new data directory so that a failed run can be repeated. An unusable directory or
 * existing SQLite data files are refused before any file is written; after that an Undo object is
 * told of the local files being made, and a return before keep() deletes them. The password comes
 * from existing settings, else from the environment, else it is generated, and it is moved into
 * the environment that creates the data files. Existing settings also replace the storage given in
 * the options, so later steps look at the local storage variable.
 */
#include "admin/init_directory.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "admin/password_file.hpp"
#include "admin/settings_template.hpp"
#include "data/all_files.hpp"
#include "services/files/data_file.hpp"

namespace zor::admin {
namespace {

namespace fs = std::filesystem;

// Removes what init made when it cannot finish, so that it can simply be run again.
class Undo {
public:
    void made(fs::path p) { paths_.push_back(std::move(p)); }
    void keep() { paths_.clear(); }
    // The -wal and -shm tails are the side files SQLite keeps next to a database. Removing a path
    // that is not there is no error, so the tails can be tried on every path, the settings and
    // password files included.
    ~Undo() {
        std::error_code ec;
        for (const auto& p : paths_)
            for (const char* tail : {"", "-wal", "-shm"}) fs::remove(fs::path(p.string() + tail), ec);
    }

private:
    std::vector<fs::path> paths_;
};

// 0700 for the owner and 0070 for the group make 0770. It is applied with replace, so rights that
// others had are dropped.
constexpr fs::perms DIRECTORY_RIGHTS = fs::perms::owner_all | fs::perms::group_all;

const station::Company DEMO_COMPANY{"MIDWEST FREIGHT LINES", "DES MOINES", "IA"};

// The settings name the password file: the office group reads them, others do not.
bool writeText(const fs::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
    if (fd < 0) return false;
    // open() applies the umask to its mode, so under umask 022 a new file would get 0640; fchmod
    // sets 0660 regardless.
    bool ok = ::fchmod(fd, 0660) == 0;
    // write() may take less than it was given: if it takes 512 of 700 bytes, the next turn starts
    // at 512 with 188 left.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // close() stands first in the condition so that the descriptor is released even when a write
    // failed.
    return ::close(fd) == 0 && ok;
}

bool sameStorage(const files::Storage& a, const files::Storage& b) {
    return a.engine == b.engine && a.connection == b.connection && a.schema == b.schema;
}

}  // namespace

int initDirectory(const InitOptions& options, std::ostream& out, std::ostream& err,
                  const station::PasswordPrompt& prompt) {
    const fs::path& dir = options.dir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        err << "zoradmin: " << dir.string() << ": cannot be made a directory\n";
        return 1;
    }
    // Data files on a server are not in dir, so the test for existing ones below applies to SQLite
    // only.
    const bool onServer = options.storage.engine != files::Storage::Engine::Sqlite;
    for (const auto& entry : data::ALL_FILES) {
        if (!onServer && fs::exists(dir / entry.layout->fileName)) {
            err << "zoradmin: " << (dir / entry.layout->fileName).string()
                << " exists; init does not overwrite data files\n";
            return 1;
        }
    }

    // The data directory is the office group's: its members share the files, others cannot
    // even list them.
    fs::permissions(dir, DIRECTORY_RIGHTS, fs::perm_options::replace, ec);
    if (ec) {
        err << "zoradmin: " << dir.string() << ": its rights cannot be set: " << ec.message() << "\n";
        return 1;
    }
    out << "Directory " << dir.string() << " is open to its owner and group only (rights 0770)\n";

    // Declared before env and so destroyed after it: the file environment is gone by the time the
    // files are deleted.
    Undo undo;
    std::string password;
    files::Storage storage = options.storage;
    const fs::path settingsFile = dir / station::SETTINGS_FILE_NAME;
    if (fs::exists(settingsFile)) {
        // Settings written beforehand are kept and say where the password comes from.
        auto loaded = station::loadSettings(dir);
        if (!loaded.ok()) {
            err << "zoradmin: " << loaded.error << "\n";
            return 1;
        }
        // Compared only when a server was asked for. Without that, a zor.toml that names a server
        // is accepted and the files are made there.
        if (onServer && !sameStorage(loaded.settings.storage, options.storage)) {
            err << "zoradmin: " << settingsFile.string() << " keeps the files elsewhere; its [storage] must name the "
                << "same connection and schema as --postgresql and --schema\n";
            return 1;
        }
        storage = loaded.settings.storage;
        auto got = station::ownerPassword(loaded.settings, prompt);
        if (!got.ok()) {
            err << "zoradmin: " << got.error << "\n";
            return 1;
        }
        password = std::move(got.password);
    } else {
        std::string passwordFile;
        if (auto fromEnvironment = process::takeSecretVariable(station::PASSWORD_VARIABLE)) {
            password = std::move(*fromEnvironment);
        } else {
            password = randomPassword();
            passwordFile = GENERATED_PASSWORD_FILE;
            if (auto problem = writeNewPasswordFile(dir / passwordFile, password); !problem.empty()) {
                err << "zoradmin: " << problem << "\n";
                return 1;
            }
            // Noted only after the write succeeded, so a failed write does not delete a file
            // already at that path. The settings file below is noted beforehand: it was just seen
            // not to exist, and a half-written one must go.
            undo.made(dir / passwordFile);
        }
        undo.made(settingsFile);
        if (!writeText(settingsFile,
                       settingsTemplate(options.demo ? DEMO_COMPANY : station::Company{}, passwordFile, storage))) {
            err << "zoradmin: " << settingsFile.string() << ": cannot be written\n";
            return 1;
        }
        if (!passwordFile.empty())
            out << "Owner password generated into " << (dir / passwordFile).string() << " (named in zor.toml)\n";
    }

    const std::string where = storage.engine == files::Storage::Engine::Sqlite
                                  ? dir.string()
                                  : "schema " + storage.schema + " on the PostgreSQL server";
    // Files made on a server stay there when init cannot finish: say how to start again.
    std::size_t made = 0;
    const auto failed = [&](const std::string& name, const std::string& problem) {
        err << "zoradmin: " << (name.empty() ? "" : name + ": ") << problem << "\n";
        if (storage.engine != files::Storage::Engine::Sqlite && made > 0)
            err << "zoradmin: the files made so far stay in " << where << "; remove them (DROP SCHEMA "
                << storage.schema << " CASCADE) before init again\n";
        return 1;
    };
    files::FileEnv env(dir, std::move(password), options.keyCost, storage);
    for (const auto& entry : data::ALL_FILES) {
        std::string text;
        const fs::path file = dir / entry.layout->fileName;
        // Noted before create, so that a partly made file is removed too.
        if (storage.engine == files::Storage::Engine::Sqlite) undo.made(file);
        if (files::DataFile::create(env, *entry.layout, &text) != files::OK)
            return failed(
                storage.engine == files::Storage::Engine::Sqlite ? file.string() : std::string(entry.layout->fileName),
                text);
        ++made;
    }
    if (options.demo) {
        if (auto problem = writeDemoCompany(env, options.sizes); !problem.empty()) return failed("", problem);
    }
    // Reached only when the demo data, if asked for, is in as well; a failure there still removes
    // the local files made so far.
    undo.keep();
    out << "Created " << data::ALL_FILES.size() << " data files in " << where
        << (options.demo ? " with the demo company" : "") << "\n";
    return 0;
}

}  // namespace zor::admin
