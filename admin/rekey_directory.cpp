#include "admin/rekey_directory.hpp"

#include <cstdlib>
#include <vector>

#include "admin/bulk_add.hpp"
#include "admin/installation.hpp"
#include "admin/password_file.hpp"
#include "data/all_files.hpp"
#include "station/rekey_journal.hpp"

namespace zor::admin {
namespace {

namespace fs = std::filesystem;

using station::REKEY_WORK_DIR;

// Copies every record of one layout in record order; both files are open.
std::string copyRecords(files::DataFile& from, files::DataFile& to) {
    const std::string name = data::layoutName(from.layout());
    BulkAdd bulk(to);
    from.set(files::RECORD_ORDER);
    for (;;) {
        from.next();
        if (from.error() == files::RECORD_NOT_FOUND) break;
        if (from.error()) return name + ": " + from.errorText();
        if (!bulk.add()) return name + ": " + to.errorText();
    }
    if (!bulk.commit()) return name + ": " + to.errorText();
    if (to.records() != from.records()) return name + ": the copy lost records";
    return "";
}

// Copies every record of one file and of its companions into the same file under newEnv.
std::string copyFile(files::FileEnv& oldEnv, files::FileEnv& newEnv, const files::FileLayout& layout) {
    std::vector<unsigned char> image(layout.recordLength);
    files::DataFile from(oldEnv, layout, image.data());
    from.open();
    if (from.error()) return std::string(layout.fileName) + ": " + from.errorText();
    // Rebuilding needs the file to itself: no other station may have it open while it changes.
    from.rebuildKeys();
    if (from.error()) return std::string(layout.fileName) + ": " + from.errorText();

    std::string text;
    if (files::DataFile::create(newEnv, layout, &text) != files::OK) return std::string(layout.fileName) + ": " + text;
    files::DataFile to(newEnv, layout, image.data());
    to.open();
    if (to.error()) return std::string(layout.fileName) + ": " + to.errorText();
    if (auto problem = copyRecords(from, to); !problem.empty()) return problem;
    for (const files::FileLayout* companion : layout.companions) {
        std::vector<unsigned char> companionImage(companion->recordLength);
        files::DataFile fromCompanion(from, *companion, companionImage.data());
        files::DataFile toCompanion(to, *companion, companionImage.data());
        for (files::DataFile* f : {&fromCompanion, &toCompanion}) {
            f->open();
            if (f->error()) return data::layoutName(*companion) + ": " + f->errorText();
        }
        if (auto problem = copyRecords(fromCompanion, toCompanion); !problem.empty()) return problem;
    }
    return "";
}

station::PasswordResult newPassword(const station::Settings& settings, const station::PasswordPrompt& prompt) {
    if (auto fromEnvironment = process::takeSecretVariable(NEW_PASSWORD_VARIABLE))
        return {std::move(*fromEnvironment), {}};
    if (settings.ownerPasswordFile) return {randomPassword(), {}};
    auto first = prompt("New owner password: ");
    if (!first.ok()) return first;
    auto again = prompt("New owner password again: ");
    if (!again.ok()) return again;
    if (first.password != again.password) return {{}, "The two new passwords differ"};
    return first;
}

}  // namespace

bool finishEarlierRekey(const fs::path& dir, std::ostream& out, std::ostream& err) {
    const auto loaded = station::loadSettings(dir);
    std::string detail;
    switch (
        station::finishInterruptedRekey(dir, loaded.ok() ? loaded.settings.ownerPasswordFile : std::nullopt, detail)) {
    case station::RekeyRecovery::Nothing: return true;
    case station::RekeyRecovery::Failed: err << "zoradmin: " << dir.string() << ": " << detail << "\n"; return false;
    case station::RekeyRecovery::RolledBack:
    case station::RekeyRecovery::Finished: out << dir.string() << ": " << detail << "\n"; return true;
    }
    return false;
}

int rekeyDirectory(const fs::path& dir, std::ostream& out, std::ostream& err, const station::PasswordPrompt& prompt,
                   files::KdfCost keyCost) {
    if (!finishEarlierRekey(dir, out, err)) return 1;
    std::string problem;
    auto inst = openInstallation(dir, problem, prompt);
    if (!inst) {
        err << "zoradmin: " << problem << "\n";
        return 1;
    }
    if (inst->settings.storage.engine != files::Storage::Engine::Sqlite) {
        // The change goes file by file through the directory; on a server it would leave the
        // schema under the old password while the password file took the new one.
        err << "zoradmin: rekey changes the SQLite files of a directory, and the files of " << dir.string()
            << " are on a PostgreSQL server: copy them into a directory (zoradmin migrate CONN DIR), rekey "
               "it, and copy them back into an empty schema\n";
        return 1;
    }
    const fs::path work = dir / REKEY_WORK_DIR;
    auto fresh = newPassword(inst->settings, prompt);
    if (!fresh.ok()) {
        err << "zoradmin: " << fresh.error << "\n";
        return 1;
    }

    std::error_code ec;
    fs::create_directory(work, ec);
    if (ec) {
        err << "zoradmin: " << work.string() << ": " << ec.message() << "\n";
        return 1;
    }
    {
        files::FileEnv newEnv(work, fresh.password, keyCost);
        for (const auto& entry : data::ALL_FILES) {
            problem = copyFile(*inst->env, newEnv, *entry.layout);
            if (!problem.empty()) break;
        }
    }
    if (problem.empty() && inst->settings.ownerPasswordFile) {
        // The new password goes in beside the old one first, so that a failure here leaves
        // the old files and the old password as they were.
        auto staged = *inst->settings.ownerPasswordFile;
        staged += ".rekey";
        fs::remove(staged, ec);
        problem = writeNewPasswordFile(staged, fresh.password);
        if (problem.empty()) station::rekeyStep();
    }
    if (!problem.empty()) {
        fs::remove_all(work, ec);
        err << "zoradmin: " << problem << "\nNothing was changed.\n";
        return 1;
    }

    // Every copy is complete: the journal commits the change, then the copies take the old
    // files' places. A stop from here on is finished by the next rekey, check or program start.
    station::RekeyPlan plan{dir, {}, inst->settings.ownerPasswordFile};
    for (const auto& entry : data::ALL_FILES) plan.files.emplace_back(entry.layout->fileName);
    if (auto failed = station::commitRekey(plan); !failed.empty()) {
        err << "zoradmin: " << failed << "\nThe change is committed: zoradmin check " << dir.string()
            << " finishes it.\n";
        return 1;
    }
    out << "The " << data::ALL_FILES.size() << " data files in " << dir.string()
        << " now open with the new owner password"
        << (inst->settings.ownerPasswordFile ? " (written to " + inst->settings.ownerPasswordFile->string() + ")" : "")
        << "\n";
    return 0;
}

}  // namespace zor::admin
