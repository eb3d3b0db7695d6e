/*
 * Carries out a rekey whose files are in a PostgreSQL schema. The SchemaSwap object is locked,
 * cleared of earlier work and started; then each file is copied into its work schema, the new
 * password is staged, and the swap exchanges the schemas. Until work has started a failure is
 * simply refused; after that it is undone as well. Once the swap may have gone through, nothing is
 * undone and the user is sent to zoradmin check.
 */
#include "admin/rekey_server.hpp"

#include "admin/password_file.hpp"
#include "admin/rekey_copy.hpp"
#include "data/all_files.hpp"
#include "services/files/errors.hpp"
#include "services/files/schema_swap.hpp"
#include "station/rekey_journal.hpp"
#include "station/server_rekey.hpp"

namespace zor::admin {
namespace {

namespace fs = std::filesystem;

// Turns a code into a message. For EXCLUSIVE_ACCESS the text may be empty, and general advice
// takes its place; for FILE_EXISTS the text is used as the name of what is in the way.
std::string refusal(int code, const std::string& text) {
    if (code == files::EXCLUSIVE_ACCESS)
        return std::string(files::errorText(code)) + ": " +
               (text.empty() ? "a station has the files open; every station must leave the programs first" : text);
    if (code == files::FILE_EXISTS) return text + " is on the server and is not the work of an earlier rekey";
    return text;
}

}  // namespace

int rekeyOnServer(Installation& inst, const std::string& newPassword, files::KdfCost keyCost, std::ostream& out,
                  std::ostream& err) {
    const files::Storage& storage = inst.settings.storage;
    const std::optional<fs::path>& passwordFile = inst.settings.ownerPasswordFile;
    // Empty when the settings name no password file; the staging and the final rename are then
    // both skipped.
    const std::optional<fs::path> staged =
        passwordFile ? std::optional(station::stagedPassword(*passwordFile)) : std::nullopt;
    files::SchemaSwap swap(storage, station::installationFiles());
    std::string text;
    auto refuse = [&](const std::string& why) {
        err << "zoradmin: " << why << "\nNothing was changed.\n";
        return 1;
    };
    // Undoing goes in the order the recovery relies on: the staged password before the work.
    auto undo = [&](const std::string& why) {
        std::error_code ec;
        if (staged) fs::remove(*staged, ec);
        std::string dropped;
        // A failure to remove the work schema is reported as an extra message, and the original
        // reason still follows it.
        if (swap.removeWork(dropped) != files::OK)
            err << "zoradmin: the work schema " << swap.work().schema << " stays on the server (" << dropped
                << "): the next zoradmin rekey or check removes it\n";
        return refuse(why);
    };

    if (int code = swap.lock(text); code != files::OK) return refuse(refusal(code, text));
    int code = files::OK;
    // workLeft answers in two ways: its result says whether earlier work exists, and code says
    // whether the question itself failed. The next line therefore tests code even when there was
    // nothing to remove.
    if (swap.workLeft(text, code) && swap.removeWork(text) != files::OK) return refuse(text);
    if (code != files::OK) return refuse(text);
    if (code = swap.start(text); code != files::OK) return refuse(refusal(code, text));

    std::string problem;
    {
        // newEnv lives only in this block, so it is gone before the swap or the removal of the
        // work schema.
        files::FileEnv newEnv(inst.dir, newPassword, keyCost, swap.work());
        for (const auto& entry : data::ALL_FILES) {
            // noteBeforeCopy runs for each file after the old one is open and before its copy is
            // created; anything but OK becomes the problem that ends the loop.
            problem = copyFileAnew(*inst.env, newEnv, *entry.layout, [&](files::DataFile& from) {
                return swap.noteBeforeCopy(from.layout(), text) == files::OK
                           ? std::string()
                           : std::string(from.layout().fileName) + ": " + text;
            });
            if (!problem.empty()) break;
            station::rekeyStep();
        }
    }
    if (problem.empty() && staged) {
        // The new password goes in beside the old one before the swap, so that once the swap
        // is committed the new password is on the disk.
        std::error_code ec;
        fs::remove(*staged, ec);
        problem = writeNewPasswordFile(*staged, newPassword);
        if (problem.empty()) station::rekeyStep();
    }
    if (!problem.empty()) return undo(problem);

    if (code = swap.swap(text); code != files::OK) {
        // With the outcome unknown the schemas may already be exchanged, and the staged file may
        // hold the only password that fits, so neither it nor the work is removed.
        if (!swap.outcomeUnknown()) return undo(refusal(code, text));
        err << "zoradmin: " << text << "\nThe connection went during the change: zoradmin check " << inst.dir.string()
            << " finishes it or undoes it.\n";
        return 1;
    }
    station::rekeyStep();
    if (staged) {
        std::error_code ec;
        // From the swap until this rename, the files need the new password while the password file
        // still holds the old one. A failure here therefore keeps the staged file and does not
        // undo the swap.
        fs::rename(*staged, *passwordFile, ec);
        if (ec) {
            err << "zoradmin: " << passwordFile->string() << ": " << ec.message()
                << "\nThe change is committed: zoradmin check " << inst.dir.string() << " finishes it.\n";
            return 1;
        }
    }
    out << "The " << data::ALL_FILES.size() << " data files in schema " << storage.schema
        << " on the PostgreSQL server now open with the new owner password"
        << (passwordFile ? " (written to " + passwordFile->string() + ")" : "") << "\n";
    return 0;
}

}  // namespace zor::admin
