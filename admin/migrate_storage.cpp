/*
 * Copies the data files one after another between a directory and a PostgreSQL schema, in either
 * direction. The arguments decide which side is the server; the directory supplies the settings
 * and the password both ways. All targets are probed before the first copy, then copyFile takes
 * each file with its companions through create, bulk copy, commit and a comparison of counts and
 * digests. The helpers return an empty string for success or the message that migrateStorage
 * prints.
 */
#include "admin/migrate_storage.hpp"

#include <filesystem>
#include <memory>
#include <vector>

#include "admin/settings_template.hpp"
#include "data/all_files.hpp"
#include "services/files/data_file.hpp"
#include "station/settings.hpp"

namespace zor::admin {
namespace {

namespace fs = std::filesystem;

// A data file and its companions, open: the host first.
class OpenFile {
public:
    // "" or what went wrong.
    std::string open(files::FileEnv& env, const files::FileLayout& layout) {
        // The companions are built on the host's DataFile, so the host must be added first; the
        // loop below then opens them in the same order.
        add(std::make_unique<files::DataFile>(env, layout, image(layout)));
        for (const files::FileLayout* companion : layout.companions)
            add(std::make_unique<files::DataFile>(host(), *companion, image(*companion)));
        for (auto& file : files_) {
            file->open();
            if (file->error()) return data::layoutName(file->layout()) + ": " + file->errorText();
        }
        return "";
    }
    files::DataFile& host() { return *files_.front(); }
    std::vector<std::unique_ptr<files::DataFile>>& all() { return files_; }

private:
    unsigned char* image(const files::FileLayout& layout) {
        // The DataFile gets a raw pointer into this buffer. When images_ grows, the inner vectors
        // are moved, not copied, so their storage and the pointers stay valid.
        images_.emplace_back(layout.recordLength);
        return images_.back().data();
    }
    void add(std::unique_ptr<files::DataFile> file) { files_.push_back(std::move(file)); }

    // Declared before files_ and therefore destroyed after it, so no DataFile outlives its buffer.
    std::vector<std::vector<unsigned char>> images_;
    std::vector<std::unique_ptr<files::DataFile>> files_;  // companions close before their host
};

std::string failure(const files::DataFile& file) { return data::layoutName(file.layout()) + ": " + file.errorText(); }

// Refuses a target that already holds any of the files: migrate never writes over records.
std::string targetIsFree(files::FileEnv& target, const std::string& where) {
    for (const auto& entry : data::ALL_FILES) {
        std::vector<unsigned char> image(entry.layout->recordLength);
        files::DataFile file(target, *entry.layout, image.data());
        file.open();
        if (file.error() == files::FILE_NOT_FOUND) continue;
        // A file that needs its keys rebuilt or rejects the password does exist, so both count as
        // occupied just like OK. Any other error leaves the question open and is returned as it
        // stands.
        if (file.error() == files::OK || file.error() == files::KEYS_MUST_BE_REBUILT ||
            file.error() == files::WRONG_PASSWORD)
            return std::string(entry.layout->fileName) + " exists in " + where +
                   "; migrate writes only into a storage without the files";
        return failure(file);
    }
    return "";
}

std::string copyFile(files::FileEnv& source, files::FileEnv& target, const files::FileLayout& layout,
                     std::ostream& out) {
    OpenFile from;
    if (auto problem = from.open(source, layout); !problem.empty()) return problem;
    std::string text;
    if (from.host().createCopy(target, &text) != files::OK) return std::string(layout.fileName) + ": " + text;
    OpenFile to;
    if (auto problem = to.open(target, layout); !problem.empty()) return problem;

    // One transaction for the file and its companions: all of its records arrive, or none.
    auto& sources = from.all();
    auto& targets = to.all();
    for (auto& file : targets) {
        file->beginBulk();
        if (file->error()) return failure(*file);
    }
    // Both sides were opened from the same layout, so index i is the same file in each.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sources[i]->copyStoredInto(*targets[i]);
        if (sources[i]->error()) return failure(*sources[i]);
        if (targets[i]->error()) return failure(*targets[i]);
    }
    // The unsigned index is tested before it is decremented: with 3 targets the body sees 2, 1, 0.
    // The host, at 0, commits last, the reverse of the order in which the bulks began.
    for (std::size_t i = targets.size(); i-- > 0;) {
        targets[i]->commitBulk();
        if (targets[i]->error()) return failure(*targets[i]);
    }

    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string name = data::layoutName(sources[i]->layout());
        // The counts come first as they give the plainer message. The digests then catch a change
        // that leaves the count alone, such as 120 records on both sides with one edited in the
        // source meanwhile.
        const std::int64_t copied = sources[i]->records(), arrived = targets[i]->records();
        if (copied != arrived)
            return name + ": " + std::to_string(copied) + " record(s) in the source but " + std::to_string(arrived) +
                   " in the copy (did a station write meanwhile?)";
        const auto before = sources[i]->storedDigest(), after = targets[i]->storedDigest();
        // Errors are looked at before the digests are compared, since a digest from a failed read
        // says nothing about the records.
        if (sources[i]->error()) return failure(*sources[i]);
        if (targets[i]->error()) return failure(*targets[i]);
        if (before != after)
            return name + ": the copy's records differ from the source's (did a station write meanwhile?)";
        out << name << ": " << copied << " record(s) copied, every stored body the same\n";
    }
    return "";
}

}  // namespace

// "host=db dbname=zor" is recognised by its equals sign and a URL by its prefix, while "/srv/zor"
// is a directory. A path with an equals sign in it is taken for a connection.
bool isConnectionArgument(const std::string& arg) {
    return arg.find('=') != std::string::npos || arg.starts_with("postgresql://") || arg.starts_with("postgres://");
}

int migrateStorage(const std::string& from, const std::string& to, const std::string& schema, std::ostream& out,
                   std::ostream& err, const station::PasswordPrompt& prompt) {
    const bool fromServer = isConnectionArgument(from);
    // Equal means two directories or two connections. Wrong arguments like these return 2, later
    // failures 1.
    if (fromServer == isConnectionArgument(to)) {
        err << "zoradmin: migrate copies between a directory and a PostgreSQL connection (host=... dbname=... "
               "or postgresql://...)\n";
        return 2;
    }
    const std::string& connection = fromServer ? from : to;
    const fs::path dir = fromServer ? to : from;
    if (auto problem = station::connectionProblem(connection); !problem.empty()) {
        err << "zoradmin: the connection " << problem << "\n";
        return 2;
    }
    if (auto problem = station::schemaProblem(schema); !problem.empty()) {
        err << "zoradmin: --schema " << problem << "\n";
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        err << "zoradmin: " << dir.string() << " is not a directory\n";
        return 1;
    }

    auto loaded = station::loadSettings(dir);
    if (!loaded.ok()) {
        err << "zoradmin: " << loaded.error << "\n";
        return 1;
    }
    auto password = station::ownerPassword(loaded.settings, prompt);
    if (!password.ok()) {
        err << "zoradmin: " << password.error << "\n";
        return 1;
    }
    // The directory side below gets a default Storage, not the one from its zor.toml, so it means
    // the files in dir even when the settings name a server.
    const files::Storage server{files::Storage::Engine::Postgresql, connection, schema};
    // Each environment keeps its own copy of the password in locked memory and wipes what it
    // was given; the second takes the last copy.
    files::FileEnv directoryEnv(dir, password.password, files::KdfCost::standard(), files::Storage{});
    files::FileEnv serverEnv(dir, std::move(password.password), files::KdfCost::standard(), server);
    files::FileEnv& source = fromServer ? serverEnv : directoryEnv;
    files::FileEnv& target = fromServer ? directoryEnv : serverEnv;
    const std::string targetName = fromServer ? dir.string() : "schema " + schema + " on the server";

    if (auto problem = targetIsFree(target, targetName); !problem.empty()) {
        err << "zoradmin: " << problem << "\n";
        return 1;
    }
    for (const auto& entry : data::ALL_FILES) {
        // Each file is committed on its own, so a failure at the third leaves two complete ones in
        // the target, and targetIsFree would refuse another run until they are gone.
        if (auto problem = copyFile(source, target, *entry.layout, out); !problem.empty()) {
            err << "zoradmin: " << problem << "\n";
            err << "zoradmin: migrate did not finish; the files it made in " << targetName
                << " are to be removed before it is run again\n";
            return 1;
        }
    }
    out << "Copied the " << data::ALL_FILES.size() << " data files into " << targetName << ".\n";
    // Nothing here edits zor.toml, so switching the stations over is left to whoever reads these
    // lines.
    if (fromServer)
        out << "The stations of " << dir.string() << " use them once [storage] is taken out of its zor.toml.\n";
    else out << "Point every station's zor.toml at them:\n" << storageSection(server);
    return 0;
}

}  // namespace zor::admin
