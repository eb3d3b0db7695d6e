/*
 * Carries a change of the owner password over its commit point and cleans up after one that
 * stopped. commitRekey writes the journal, renames it into place and runs moveIntoPlace;
 * finishInterruptedRekey looks for that journal and either removes the staged files or runs the
 * same moveIntoPlace again. The presence of JOURNAL in the work folder alone decides between the
 * two, so the order of renames, removals and directory syncs matters throughout. rekeyStep is
 * called between the steps and counts them in stepsDone.
 */
#include "station/rekey_journal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace zor::station {
namespace {

namespace fs = std::filesystem;

constexpr const char* JOURNAL_NAME = "JOURNAL";
constexpr const char* JOURNAL_HEADING = "zor rekey journal 1";

// Makes a rename or removal in dir survive a power cut.
void syncDir(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a directory that cannot be opened is not reported to the caller.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string why(const fs::path& p, int error) { return p.string() + ": " + std::strerror(error); }

// Succeeds only when the whole text was taken by one write and fsync confirmed it; a short write
// counts as failure. O_TRUNC lets it replace what an earlier attempt left.
bool writeSynced(const fs::path& file, const std::string& text, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return error = why(file, errno), false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close may change errno, so the value is kept for the message.
    const int saved = errno;
    ::close(fd);
    if (!ok) error = why(file, saved);
    return ok;
}

// For one file A and a password file /etc/pw the lines are the heading, "file A", "password
// /etc/pw" and "end". The password path is made absolute because a later run that reads the
// journal may start in another directory.
std::string journalText(const RekeyPlan& plan) {
    std::string text = std::string(JOURNAL_HEADING) + "\n";
    for (const std::string& f : plan.files) text += "file " + f + "\n";
    if (plan.passwordFile) text += "password " + fs::absolute(*plan.passwordFile).string() + "\n";
    return text + "end\n";
}

// Accepts only what journalText writes. A file name with a slash falls through to the error, so a
// journal cannot move anything out of the data directory; without the "end" line the list may be
// cut short and nothing is moved.
std::optional<RekeyPlan> readJournal(const fs::path& dir, std::string& error) {
    std::ifstream in(dir / REKEY_WORK_DIR / JOURNAL_NAME);
    std::string line;
    if (!std::getline(in, line) || line != JOURNAL_HEADING)
        return error = "the rekey journal cannot be read", std::nullopt;
    RekeyPlan plan;
    plan.dir = dir;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line == "end") ended = true;
        else if (line.starts_with("file ") && line.find('/') == std::string::npos) plan.files.push_back(line.substr(5));
        else if (line.starts_with("password ")) plan.passwordFile = fs::path(line.substr(9));
        else return error = "the rekey journal holds \"" + line + "\"", std::nullopt;
    }
    if (!ended) return error = "the rekey journal is incomplete", std::nullopt;
    return plan;
}

// Unset or not a number gives 0, which turns the stop off.
int stopAfterStep() {
    const char* value = std::getenv("ZOR_REKEY_STOP_AFTER_STEP");
    return value ? std::atoi(value) : 0;
}

int stepsDone = 0;

// Every move, each step one that can be done again: what is already in place is passed over.
std::string moveIntoPlace(const RekeyPlan& plan) {
    const fs::path work = plan.dir / REKEY_WORK_DIR;
    for (const std::string& name : plan.files) {
        const fs::path staged = work / name, target = plan.dir / name;
        // A staged copy that is gone marks a file an earlier run has already moved. Its companions
        // must then be left alone, as they may belong to the new file.
        if (::access(staged.c_str(), F_OK) != 0) continue;  // moved already
        // The old file's log and shared memory would be read as the new file's.
        for (const char* tail : {"-wal", "-shm"}) {
            const fs::path companion = target.string() + tail;
            // Removed while the staged file is still there, so a stop between these removals and
            // the rename repeats them; one that is already missing is no error.
            if (::unlink(companion.c_str()) != 0 && errno != ENOENT) return why(companion, errno);
            rekeyStep();
        }
        if (::rename(staged.c_str(), target.c_str()) != 0) return why(target, errno);
        rekeyStep();
    }
    // The moved data files reach the disk before the journal goes, since without the journal they
    // could not be finished.
    syncDir(plan.dir);
    if (plan.passwordFile) {
        const fs::path staged = stagedPassword(*plan.passwordFile);
        if (::access(staged.c_str(), F_OK) == 0) {
            if (::rename(staged.c_str(), plan.passwordFile->c_str()) != 0) return why(*plan.passwordFile, errno);
            syncDir(plan.passwordFile->parent_path().empty() ? fs::path(".") : plan.passwordFile->parent_path());
            rekeyStep();
        }
    }
    std::error_code ec;
    // The journal goes only after every move. From here a stop leaves a folder without a journal,
    // which finishInterruptedRekey simply clears away. The error code is not looked at here,
    // because remove_all below sets it anew.
    fs::remove(work / JOURNAL_NAME, ec);
    rekeyStep();
    fs::remove_all(work, ec);
    if (ec) return why(work, ec.value());
    syncDir(plan.dir);
    return "";
}

}  // namespace

void rekeyStep() {
    static const int stopAfter = stopAfterStep();
    // SIGKILL cannot be caught, so no destructor or handler runs, much as in a sudden stop.
    if (stopAfter > 0 && ++stepsDone == stopAfter) ::raise(SIGKILL);
}

// += appends to the file name itself, so "owner.pw" becomes "owner.pw.rekey" in the same folder
// and the later rename stays within one file system.
fs::path stagedPassword(const fs::path& passwordFile) {
    fs::path staged = passwordFile;
    staged += ".rekey";
    return staged;
}

// The caller must have staged every file of the plan in the work folder, and the password file
// beside its old one. The journal is written under a pending name first, so JOURNAL never exists
// half written.
std::string commitRekey(const RekeyPlan& plan) {
    const fs::path work = plan.dir / REKEY_WORK_DIR;
    std::string error;
    const fs::path pending = work / (std::string(JOURNAL_NAME) + ".new");
    if (!writeSynced(pending, journalText(plan), error)) return error;
    rekeyStep();
    if (::rename(pending.c_str(), (work / JOURNAL_NAME).c_str()) != 0) return why(work / JOURNAL_NAME, errno);
    syncDir(work);  // the commit point is on the disk
    rekeyStep();
    return moveIntoPlace(plan);
}

RekeyRecovery finishInterruptedRekey(const fs::path& dir, const std::optional<fs::path>& passwordFile,
                                     std::string& detail) {
    const fs::path work = dir / REKEY_WORK_DIR;
    std::error_code ec;
    if (!fs::exists(work, ec)) return RekeyRecovery::Nothing;
    if (!fs::exists(work / JOURNAL_NAME, ec)) {
        // Stopped before the commit point: the old files and password are as they were. (An
        // empty folder is what a finished change leaves when it stops after the journal went.)
        const bool staged = !fs::is_empty(work, ec);
        // The staged password goes before the work folder: if this stops in between, the folder is
        // still there and the next run undoes the rest.
        if (passwordFile) fs::remove(stagedPassword(*passwordFile), ec);
        fs::remove_all(work, ec);
        if (ec) {
            detail = why(work, ec.value());
            return RekeyRecovery::Failed;
        }
        syncDir(dir);
        detail = staged ? "an unfinished change of the owner password was undone; the files keep the old password"
                        : "the empty work folder of a change of the owner password was removed";
        return RekeyRecovery::RolledBack;
    }
    // From here the change is committed. An unreadable journal or a failed move gives Failed with
    // the reason in detail, and the old files are not brought back.
    auto plan = readJournal(dir, detail);
    if (!plan) return RekeyRecovery::Failed;
    detail = moveIntoPlace(*plan);
    if (!detail.empty()) return RekeyRecovery::Failed;
    detail = "an interrupted change of the owner password was finished; the files open with the new password";
    return RekeyRecovery::Finished;
}

}  // namespace zor::station
