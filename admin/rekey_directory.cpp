/*
 * Gives the data files of an installation a new owner password. It first settles a rekey that was
 * cut short, then opens the installation under the current password, obtains the new one, and
 * hands over to rekeyOnServer when the files are on PostgreSQL. Otherwise each file is copied into
 * a work directory under the new password, the password file is staged beside the old one, and
 * commitRekey puts everything in place. A failed copy or staging removes the work directory; after
 * the commit begins, nothing is removed here any more.
 */
#include "admin/rekey_directory.hpp"

#include <cstdlib>
#include <vector>

#include "admin/installation.hpp"
#include "admin/password_file.hpp"
#include "admin/rekey_copy.hpp"
#include "admin/rekey_server.hpp"
#include "data/all_files.hpp"
#include "station/rekey_journal.hpp"
#include "station/server_rekey.hpp"

namespace zor::admin {
namespace {

namespace fs = std::filesystem;

using station::REKEY_WORK_DIR;

// The sources are tried in order and the first that applies wins, so a password in the environment
// is used even when the settings name a password file. Only a typed password is asked for twice,
// since a slip in it would otherwise go unnoticed until the files are next opened.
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
    // Settings that do not load count as a local directory, and the recovery then runs without a
    // password file name.
    const bool onServer = loaded.ok() && loaded.settings.storage.engine == files::Storage::Engine::Postgresql;
    switch (onServer ? station::finishInterruptedServerRekey(loaded.settings, true, detail)
                     : station::finishInterruptedRekey(
                           dir, loaded.ok() ? loaded.settings.ownerPasswordFile : std::nullopt, detail)) {
    case station::RekeyRecovery::Nothing: return true;
    case station::RekeyRecovery::Failed: err << "zoradmin: " << dir.string() << ": " << detail << "\n"; return false;
    case station::RekeyRecovery::RolledBack:
    case station::RekeyRecovery::Finished: out << dir.string() << ": " << detail << "\n"; return true;
    }
    // Reached only by a value outside the four cases, which counts as a failure.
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
    auto fresh = newPassword(inst->settings, prompt);
    if (!fresh.ok()) {
        err << "zoradmin: " << fresh.error << "\n";
        return 1;
    }
    if (inst->settings.storage.engine == files::Storage::Engine::Postgresql)
        return rekeyOnServer(*inst, fresh.password, keyCost, out, err);
    const fs::path work = dir / REKEY_WORK_DIR;

    std::error_code ec;
    // A work directory that is already there is no error for create_directory; ec is set only when
    // there is none and it cannot be made.
    fs::create_directory(work, ec);
    if (ec) {
        err << "zoradmin: " << work.string() << ": " << ec.message() << "\n";
        return 1;
    }
    {
        // The inner block ends the life of newEnv before the work directory is removed or its
        // files are moved.
        files::FileEnv newEnv(work, fresh.password, keyCost);
        for (const auto& entry : data::ALL_FILES) {
            // Rebuilding needs the file to itself: no other station may have it open while it changes.
            problem = copyFileAnew(*inst->env, newEnv, *entry.layout, [](files::DataFile& from) {
                // This runs while only the old file is open; an error text returned here stops the
                // copy before the new file is created.
                from.rebuildKeys();
                return from.error() ? std::string(from.layout().fileName) + ": " + from.errorText() : std::string();
            });
            if (!problem.empty()) break;
        }
    }
    if (problem.empty() && inst->settings.ownerPasswordFile) {
        // The new password goes in beside the old one first, so that a failure here leaves
        // the old files and the old password as they were.
        auto staged = *inst->settings.ownerPasswordFile;
        staged += ".rekey";
        // writeNewPasswordFile refuses an existing file, so a staged one from an earlier run must
        // go first.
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
    // The plan takes its names from the same list the copy loop went through, so each file copied
    // is also one that is put in place.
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
