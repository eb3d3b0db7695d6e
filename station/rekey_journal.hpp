#pragma once
// Changing the owner password of a data directory all or none. The files enciphered under the
// new password and the new password file are made beside the old ones first: the data files
// in DIR/.rekey, the password file as PASSWORD.rekey. Then one journal that names them is
// written and renamed into place: DIR/.rekey/JOURNAL. That rename is the commit point. Then
// each new file is moved over its old one and, last, the work folder goes.
//
// A rekey stopped before the commit point is rolled back (the work folder and the staged
// password go; the old files were never touched); stopped after it, it is finished forward
// from the journal. zoradmin rekey and check and both programs do this before they open a
// file. Each step can be done again, so a stop while finishing is finished in turn.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zor::station {

inline constexpr const char* REKEY_WORK_DIR = ".rekey";

struct RekeyPlan {
    std::filesystem::path dir;
    std::vector<std::string> files;                     // data file names, staged in dir/.rekey
    std::optional<std::filesystem::path> passwordFile;  // staged beside it as NAME.rekey
};

std::filesystem::path stagedPassword(const std::filesystem::path& passwordFile);

// The commit point, then every move. "" or what failed (the journal then finishes it later).
std::string commitRekey(const RekeyPlan& plan);

enum class RekeyRecovery { Nothing, RolledBack, Finished, Failed };
// What an earlier rekey left in dir, rolled back or finished; `detail` says what was done or
// what failed. passwordFile: the one the settings name, whose staged copy a roll-back removes.
RekeyRecovery finishInterruptedRekey(const std::filesystem::path& dir,
                                     const std::optional<std::filesystem::path>& passwordFile, std::string& detail);

// A test hook: ZOR_REKEY_STOP_AFTER_STEP=N kills the process after the Nth step of a commit
// (writing the journal, each removal and rename), so that every point of a stop can be tried.
void rekeyStep();

}  // namespace zor::station
