/*
 * Settles a change of the owner password that stopped while the files were on a server.
 * finishInterruptedServerRekey takes the lock of a SchemaSwap, then decides from two traces, the
 * work schema and the staged password file, whether to undo the change or finish it. Before
 * finishing, it tries the staged password on one data file.
 */
#include "station/server_rekey.hpp"

#include <cstdio>

#include "data/all_files.hpp"
#include "services/files/data_file.hpp"
#include "services/files/schema_swap.hpp"
#include "station/password.hpp"

namespace zor::station {
namespace {

namespace fs = std::filesystem;

// Whether the staged password opens the files on the server as they are now: OK,
// WRONG_PASSWORD, or another code with what failed in detail.
int stagedOpensTheFiles(const Settings& settings, const fs::path& staged, std::string& detail) {
    // The staged file must pass the same checks as the real one, so rights for group or others end
    // here as STORAGE_ERROR.
    PasswordResult password = readPasswordFile(staged);
    if (!password.ok()) return detail = password.error, files::STORAGE_ERROR;
    // settings.ownerPasswordFile must be set; the caller gets here only with a staged file, whose
    // name is derived from it.
    files::FileEnv env(settings.ownerPasswordFile->parent_path(), std::move(password.password),
                       files::KdfCost::standard(), settings.storage);
    // One file stands for all: the first entry of ALL_FILES is opened.
    const files::FileLayout& first = *data::ALL_FILES.front().layout;
    // The record buffer is declared before the file that points to it, so it is destroyed after
    // it.
    std::vector<unsigned char> image(first.recordLength);
    files::DataFile file(env, first, image.data());
    file.open();
    detail = std::string(first.fileName) + ": " + file.errorText();
    return file.error();
}

}  // namespace

std::vector<const files::FileLayout*> installationFiles() {
    std::vector<const files::FileLayout*> files;
    for (const auto& entry : data::ALL_FILES) files.push_back(entry.layout);
    return files;
}

// Work schema left: undo. No work schema but a staged password: finish, if it opens the files.
// Neither: Nothing.
RekeyRecovery finishInterruptedServerRekey(const Settings& settings, bool lookOnServer, std::string& detail) {
    std::error_code ec;
    const std::optional<fs::path> staged =
        settings.ownerPasswordFile ? std::optional(stagedPassword(*settings.ownerPasswordFile)) : std::nullopt;
    const bool hasStaged = staged && fs::exists(*staged, ec);
    if (!lookOnServer && !hasStaged) return RekeyRecovery::Nothing;

    files::SchemaSwap swap(settings.storage, installationFiles());
    int code = swap.lock(detail);
    // Another holder of the lock may be a rekey still at work, so a program's start leaves its
    // staged password alone.
    if (code == files::EXCLUSIVE_ACCESS && !lookOnServer) return RekeyRecovery::Nothing;
    if (code != files::OK) return RekeyRecovery::Failed;
    // Two results come back: whether a work schema is there, and in code whether the question
    // could be answered. The answer counts only when code is OK.
    const bool workLeft = swap.workLeft(detail, code);
    if (code != files::OK) return RekeyRecovery::Failed;
    if (workLeft) {
        // The staged password goes first: without the work schema it would mean "committed".
        if (hasStaged && !fs::remove(*staged, ec) && ec)
            return detail = staged->string() + ": " + ec.message(), RekeyRecovery::Failed;
        if (swap.removeWork(detail) != files::OK) return RekeyRecovery::Failed;
        detail = "an unfinished change of the owner password was undone; the files keep the old password";
        return RekeyRecovery::RolledBack;
    }
    if (!hasStaged) return RekeyRecovery::Nothing;
    code = stagedOpensTheFiles(settings, *staged, detail);
    if (code == files::WRONG_PASSWORD) {
        // Not the password of these files: the owner password file is still the right one.
        fs::remove(*staged, ec);
        detail = staged->string() + " opens none of the files on the server and was removed";
        return RekeyRecovery::RolledBack;
    }
    // Any other failure, such as a server error, says nothing about the password, so the staged
    // file stays for the next attempt.
    if (code != files::OK) return RekeyRecovery::Failed;
    fs::rename(*staged, *settings.ownerPasswordFile, ec);
    if (ec) return detail = settings.ownerPasswordFile->string() + ": " + ec.message(), RekeyRecovery::Failed;
    detail = "an interrupted change of the owner password was finished; the files open with the new password";
    return RekeyRecovery::Finished;
}

}  // namespace zor::station
