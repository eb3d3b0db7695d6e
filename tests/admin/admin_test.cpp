// zoradmin as its user runs it: init, check, export and import, rekey, and its usage errors.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "admin/admin_cli.hpp"
#include "admin/admin_file.hpp"
#include "admin/admin_run.hpp"
#include "admin/installation.hpp"
#include "data/accounts.hpp"
#include "data/all_files.hpp"
#include "data/order_extras.hpp"
#include "data/orders.hpp"
#include "services/files/cipher.hpp"
#include "services/values/dates.hpp"
#include "support/damage.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using zor::testing::admin;
using zor::testing::fixture;
using zor::testing::images;
using zor::testing::noPrompt;
using zor::testing::readFile;
using zor::testing::TempDir;

// Changes a data file behind the file layer's back, as someone with write access could.
void alterFile(const fs::path& file, const std::string& sql) {
    // An ASSERT leaves only this function, not the test that called it. The statement itself is
    // checked with EXPECT, so that after a failure the message is still freed and the database
    // closed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Runs each test on a day that stands still, 15 June 2026, and in a temporary directory of its
// own, as googletest makes a new fixture object per test. The source of today's date outlives the
// fixture, so TearDown takes it out again.
class Admin : public ::testing::Test {
protected:
    void SetUp() override {
        zor::dates::setTodaySource([] { return *zor::dates::dayNumber(2026, 6, 15); });
    }
    void TearDown() override { zor::dates::setTodaySource({}); }
    TempDir tmp;
};

TEST_F(Admin, InitDemoWritesAConsistentCompanyThatChecksSound) {
    const fs::path dir = tmp / "co";
    auto init = admin({"init", dir.string(), "--demo"});
    ASSERT_EQ(init.status, 0) << init.err;

    struct stat st {};
    ASSERT_EQ(::stat((dir / "owner.key").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto settings = zor::station::loadSettings(dir);
    ASSERT_TRUE(settings.ok()) << settings.error;
    // loadSettings gives the path made absolute against the data directory, so the expected one is
    // brought to the same form before they are compared.
    EXPECT_EQ(settings.settings.ownerPasswordFile, fs::absolute(dir / "owner.key").lexically_normal());
    EXPECT_EQ(settings.settings.company.name, "MIDWEST FREIGHT LINES");
    // The first 24 characters of the password file are enough to find it in the output. Were the
    // file empty, the search would find the empty text at 0 and the test would fail too.
    EXPECT_EQ(init.out.find(readFile(dir / "owner.key").substr(0, 24)), std::string::npos)
        << "init must not show the password";

    auto check = admin({"check", dir.string()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("All files are sound"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("is not there"), std::string::npos) << "demo references must all resolve:\n" << check.out;
    // The command above names no numbers, so these are the counts --demo uses by itself. The last
    // two belong together: every order has its companion record.
    for (const char* count : {"ACCOUNTS.DAT: 200 record(s)", "AGTSLS.DAT: 10 record(s)", "DRVRCONT.DAT: 25 record(s)",
                              "TLCAR.DAT: 15 record(s)", "TLDRV.DAT: 30 record(s)", "BRKCAR.DAT: 20 record(s)",
                              "LABELS.DAT: 40 record(s)", "TRLRTYPE.DAT: 8 record(s)", "PAYTO.DAT: 3 record(s)",
                              "RATES.DAT: 150 record(s)", "ORDERS.DAT: 5000 record(s)", "ORDERS.ORX: 5000 record(s)"})
        EXPECT_NE(check.out.find(count), std::string::npos) << count;
}

TEST_F(Admin, InitRefusesToOverwriteAnInstallation) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--orders", "20"}).status, 0);
    const auto before = images(dir, zor::data::ORDERS);
    // The password file is compared as well as the records: a new password beside the old files
    // would leave them impossible to open.
    const auto key = readFile(dir / "owner.key");
    auto again = admin({"init", dir.string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("does not overwrite"), std::string::npos) << again.err;
    EXPECT_EQ(images(dir, zor::data::ORDERS), before);
    EXPECT_EQ(readFile(dir / "owner.key"), key);
}

TEST_F(Admin, TheSameSeedMakesTheSameCompany) {
    // Gives the orders and accounts of a new company as one CSV text; export without a target file
    // writes to the output. The status is checked with EXPECT because ASSERT returns without a
    // value, which a lambda returning a string does not allow.
    auto exportOf = [&](const std::string& name, const std::string& seed) {
        const fs::path dir = tmp / name;
        EXPECT_EQ(admin({"init", dir.string(), "--orders", "300", "--seed", seed}).status, 0);
        return admin({"export", (dir / "ORDERS.DAT").string()}).out +
               admin({"export", (dir / "ACCOUNTS.DAT").string()}).out;
    };
    const auto a = exportOf("a", "7"), b = exportOf("b", "7"), c = exportOf("c", "8");
    EXPECT_EQ(a, b);
    // Without the third company the test would also pass if the seed were ignored.
    EXPECT_NE(a, c);
}

// Fills one company, leaves the other as a plain init makes it, and carries every file across
// through CSV. The record images are compared rather than the CSV texts, so a value that export
// and import both changed would still show.
TEST_F(Admin, ExportThenImportGivesEveryFileBackByteForByte) {
    const fs::path from = tmp / "from", to = tmp / "to";
    ASSERT_EQ(admin({"init", from.string(), "--orders", "500"}).status, 0);
    ASSERT_EQ(admin({"init", to.string()}).status, 0);
    std::vector<zor::data::DataFileEntry> entries(zor::data::ALL_FILES.begin(), zor::data::ALL_FILES.end());
    // Companions come after all the ordinary files, so ORDERS.DAT already has its imported orders
    // when ORDERS.ORX is brought in.
    entries.insert(entries.end(), zor::data::COMPANION_FILES.begin(), zor::data::COMPANION_FILES.end());
    for (const auto& entry : entries) {
        const std::string name = zor::data::layoutName(*entry.layout);  // ORDERS.ORX for the companions
        SCOPED_TRACE(name);
        const fs::path csv = tmp / (entry.label.data() + std::string(".csv"));
        auto exported = admin({"export", (from / name).string(), csv.string()});
        ASSERT_EQ(exported.status, 0) << exported.err;
        // The CSV must open with the name of the layout's first field, as its first line is a
        // header.
        EXPECT_EQ(readFile(csv).substr(0, entry.layout->fields[0].name.size()), entry.layout->fields[0].name);
        auto imported = admin({"import", (to / name).string(), csv.string()});
        ASSERT_EQ(imported.status, 0) << imported.err;
        const auto original = images(from, *entry.layout);
        // Two empty files would compare equal and prove nothing.
        EXPECT_FALSE(original.empty());
        EXPECT_EQ(images(to, *entry.layout), original);
    }
}

// clang-format off
TEST_F(Admin, ImportAddsGoodRowsWithTheirTextsInCodePage437) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string()}).status, 0);
    auto run = admin({"import", (dir / "ACCOUNTS.DAT").string(), fixture("accounts_good.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Imported 3 record(s)"), std::string::npos);
    const auto rows = images(dir, zor::data::ACCOUNTS);
    ASSERT_EQ(rows.size(), 3u);
    zor::data::AccountsRecord third;
    // An image is the record's bytes as they stand in the buffer, so copying them over a record of
    // the same layout makes its fields readable.
    std::memcpy(&third, rows[2].data(), sizeof third);
    // 90 and 9A are the accented E and U of code page 437. The literal is split after \x9A because
    // the B and E that follow are hexadecimal digits and would be read into the escape. The 15
    // characters are padded with 10 blanks to the field's 25.
    EXPECT_EQ(third.COMPANY.str(), "CAF\x90 \x9A" "BER FOODS" + std::string(10, ' '));
    // -15025 units at 2 decimals is -150.25, so the sign and the cents both have to survive the
    // import.
    EXPECT_EQ(third.CREDITLIMIT.value(), zor::Decimal::fromUnits(-15025, 2));
    EXPECT_TRUE(third.PHONE1.blank());
}
// clang-format on

TEST_F(Admin, ImportRefusesABadFileNamingEachLineAndFieldAndWritesNothing) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--orders", "10"}).status, 0);
    const auto before = images(dir, zor::data::ACCOUNTS);
    auto run = admin({"import", (dir / "ACCOUNTS.DAT").string(), fixture("accounts_bad.csv")});
    EXPECT_EQ(run.status, 1);
    for (const char* expected :
         {"line 3, ACCTCODE: not a number", "line 4, COMPANY: text too long", "line 5, SETUPDATE: invalid date",
          "line 6, ZIP: out of range", "line 6, CREDITLIMIT: out of range",
          "line 7, ACCTCODE: duplicate unique key CODEKEY", "line 8, ACCTCODE: duplicate unique key CODEKEY",
          "line 9: has 2 values", "line 10, COMPANY: character 4 is the control character 0x1B",
          "line 11, CITY: character 3 is the control character 0x09", "nothing was imported"})
        EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
    EXPECT_EQ(run.err.find("line 2"), std::string::npos) << "the good row is not a problem";
    EXPECT_EQ(images(dir, zor::data::ACCOUNTS), before);
}

// import-orders is given only the CSV and finds the installation through the working directory,
// unlike import, which is given the path of the data file.
TEST_F(Admin, ImportOrdersWritesTheOrdersOfTheCurrentDirectory) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--orders", "40"}).status, 0);
    const fs::path csv = tmp / "orders.csv";
    ASSERT_EQ(admin({"export", (dir / "ORDERS.DAT").string(), csv.string()}).status, 0);
    const fs::path target = tmp / "target";
    ASSERT_EQ(admin({"init", target.string()}).status, 0);
    // The working directory belongs to the whole process. It is put back before the first ASSERT
    // that could leave the test, or later tests would run inside this one's directory.
    const auto cwd = fs::current_path();
    fs::current_path(target);
    auto run = admin({"import-orders", csv.string()});
    fs::current_path(cwd);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(images(target, zor::data::ORDERS), images(dir, zor::data::ORDERS));
}

TEST_F(Admin, RekeyChangesThePasswordOfEveryFile) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--orders", "50"}).status, 0);
    const auto before = images(dir, zor::data::ORDERS);
    const auto companionsBefore = images(dir, zor::data::ORX);
    // Makes sure that there are companions to compare after the rekey; two empty lists would be
    // equal as well.
    ASSERT_EQ(companionsBefore.size(), 50u);
    const std::string oldPassword = readFile(dir / "owner.key");
    auto run = admin({"rekey", dir.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readFile(dir / "owner.key"), oldPassword);
    // No working directory of the rekey may be left once it has succeeded.
    EXPECT_FALSE(fs::exists(dir / ".rekey"));
    EXPECT_EQ(images(dir, zor::data::ORDERS), before);
    EXPECT_EQ(images(dir, zor::data::ORX), companionsBefore);
    EXPECT_EQ(admin({"check", dir.string()}).status, 0);

    // The old password opens none of the files any more.
    zor::files::FileEnv old(dir, oldPassword.substr(0, oldPassword.find('\n')));
    // The companions need no turn of their own: they live inside ORDERS.DAT, which is among these
    // files.
    for (const auto& entry : zor::data::ALL_FILES) {
        std::vector<unsigned char> image(entry.layout->recordLength);
        zor::files::DataFile file(old, *entry.layout, image.data());
        file.open();
        EXPECT_EQ(file.error(), zor::files::WRONG_PASSWORD) << entry.layout->fileName;
    }
}

// Holds ORDERS.DAT open through a second installation in the same process, which stands for
// another station at work. The rekey has to refuse before it replaces the password file or any
// data file, and the closing check shows that the old password still opens them all.
TEST_F(Admin, RekeyWithAnotherStationOpenChangesNothing) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--orders", "10"}).status, 0);
    const std::string key = readFile(dir / "owner.key");
    std::string problem;
    auto station = zor::admin::openInstallation(dir, problem, noPrompt);
    ASSERT_TRUE(station) << problem;
    std::vector<unsigned char> image(zor::data::ORDERS.recordLength);
    zor::files::DataFile open(*station->env, zor::data::ORDERS, image.data());
    open.open();
    ASSERT_EQ(open.error(), 0);

    auto run = admin({"rekey", dir.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Nothing was changed"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir / "owner.key"), key);
    open.close();
    EXPECT_EQ(admin({"check", dir.string()}).status, 0);
}

TEST_F(Admin, RekeyOverARecordThatCannotBeDecipheredNamesItOnce) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--orders", "10"}).status, 0);
    const std::string key = readFile(dir / "owner.key");
    // Puts the enciphered body of record 1 in the place of record 2. The bytes are a genuine body,
    // but they must not pass for record 2.
    alterFile(dir / "ORDERS.DAT", "UPDATE records SET body = (SELECT body FROM records WHERE pos = 1) WHERE pos = 2");
    auto run = admin({"rekey", dir.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ORDERS.DAT"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("record 2"), std::string::npos) << run.err;
    // The general storage error would report the same fault a second time, without saying which
    // record it is in.
    EXPECT_EQ(run.err.find("ERROR: STORAGE ERROR"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir / "owner.key"), key);
}

// The owner password's key is derived once per run, however many files a command opens: init
// and rekey give every file of a directory one salt. Files made each with a salt of its own,
// as before, cost a derivation each until rekey writes them anew.
TEST_F(Admin, EachRunDerivesThePasswordsKeyOncePerSalt) {
    const fs::path dir = tmp / "co";
    const auto derivations = [&](const std::vector<std::string>& args) {
        // The counter runs on for the whole process, so a command's own share is the difference
        // before and after it.
        const std::int64_t before = zor::files::keyDerivations();
        const auto run = admin(args);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        return zor::files::keyDerivations() - before;
    };
    EXPECT_EQ(derivations({"init", dir.string(), "--orders", "5"}), 1);
    EXPECT_EQ(derivations({"check", dir.string()}), 1);

    const std::string key = readFile(dir / "owner.key");
    const std::string password = key.substr(0, key.find('\n'));
    for (const auto& entry : zor::data::ALL_FILES) {
        fs::remove(dir / entry.layout->fileName);
        // Every file is made through a new FileEnv, so no two share a salt. The password stays the
        // same, which leaves the salt as the only reason for another derivation.
        zor::files::FileEnv ownSalt(dir, password, zor::files::KdfCost::minimum());
        ASSERT_EQ(zor::files::DataFile::create(ownSalt, *entry.layout), zor::files::OK);
    }
    EXPECT_EQ(derivations({"check", dir.string()}), static_cast<std::int64_t>(zor::data::ALL_FILES.size()));
    // One derivation for each old salt, to read the files, and one more for the single new salt
    // they are all written with. With 11 files that would be 12.
    EXPECT_EQ(derivations({"rekey", dir.string()}), static_cast<std::int64_t>(zor::data::ALL_FILES.size()) + 1);
    EXPECT_EQ(derivations({"check", dir.string()}), 1);
}

// The admin helper runs with the least key cost, so its init makes the cheap files this test
// needs. The second company is made by calling runAdmin without a cost, which leaves it at the
// default.
TEST_F(Admin, CheckWarnsOfAFileWhoseKeyCostsLessThanTheStandard) {
    const fs::path cheap = tmp / "cheap";
    ASSERT_EQ(admin({"init", cheap.string()}).status, 0);
    auto run = admin({"check", cheap.string()});
    EXPECT_EQ(run.status, 0) << "a cheap key is a warning, not a fault";
    // Built from the cost itself, with the memory turned from bytes into KiB, so the expected text
    // follows the library's minimum if that changes.
    const std::string costs = std::to_string(zor::files::KdfCost::minimum().ops) + " pass(es) over " +
                              std::to_string(zor::files::KdfCost::minimum().memBytes / 1024) + " KiB";
    for (const auto& entry : zor::data::ALL_FILES)
        EXPECT_NE(run.out.find(std::string(entry.layout->fileName) + ": warning: its key costs " + costs),
                  std::string::npos)
            << run.out;
    EXPECT_NE(run.out.find(std::to_string(zor::data::ALL_FILES.size()) + " file(s) with a key cheaper to guess"),
              std::string::npos)
        << run.out;

    const fs::path standard = tmp / "standard";
    std::ostringstream out, err;
    ASSERT_EQ(zor::admin::runAdmin({"init", standard.string()}, out, err, noPrompt), 0) << err.str();
    // This check runs with the least cost again and still must not warn: what counts is the cost a
    // file was made with, not that of the run looking at it.
    run = admin({"check", standard.string()});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
}

// Files whose keys were made before accented letters were upper-cased (their declarations
// name no folding) are re-keyed by the check, which says so once.
TEST_F(Admin, CheckRebuildsKeysMadeTheOlderWay) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--demo", "--orders", "10"}).status, 0);
    // Takes the folding out of the stored key declaration, so the files look like older ones.
    // SQLite's replace changes nothing when the text is not found; the test would then fail below
    // for want of a rebuild.
    for (const char* file : {"ACCOUNTS.DAT", "LABELS.DAT"})
        alterFile(dir / file, "UPDATE meta SET value = replace(value, ' cp437-upper', '') WHERE name = 'keys'");
    auto run = admin({"check", dir.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ACCOUNTS.DAT: keys rebuilt"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("LABELS.DAT: keys rebuilt"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("All files are sound"), std::string::npos) << run.out;
    // The first check must have stored the new declaration, or this one would rebuild the keys
    // again.
    run = admin({"check", dir.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("rebuilt"), std::string::npos) << run.out;
}

TEST_F(Admin, CheckSaysWhatIsWrong) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--orders", "10"}).status, 0);
    fs::remove(dir / "PAYTO.DAT");
    auto run = admin({"check", dir.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("PAYTO.DAT: cannot be opened"), std::string::npos) << run.out;

    // The name is a number where a text belongs, on the second line. PAYTO.DAT is still gone and
    // could account for the status by itself, so the line number in the error is what shows that
    // the settings were refused.
    tmp.write("co/zor.toml", "[company]\nname = 5\n");
    run = admin({"check", dir.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

// Under the most open umask: the directory is the owner's and group's, the data files and
// their log and shared memory the group's to share, the password file and exports the owner's.
TEST_F(Admin, NothingInitOrExportCreatesGivesRightsToOthers) {
    const fs::path dir = tmp / "co";
    // The umask holds for the whole process, so it is put back before the first ASSERT can leave
    // the test. At 0 it takes no rights away, and what the files end up with is what the program
    // asked for.
    const mode_t saved = ::umask(0);
    auto init = admin({"init", dir.string(), "--orders", "10"});
    const fs::path csv = tmp / "orders.csv";
    auto exported = admin({"export", (dir / "ORDERS.DAT").string(), csv.string()});
    ::umask(saved);
    ASSERT_EQ(init.status, 0) << init.err;
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(init.out.find("owner and group only (rights 0770)"), std::string::npos) << init.out;

    std::string problem;
    auto station = zor::admin::openInstallation(dir, problem, noPrompt);
    ASSERT_TRUE(station) << problem;
    std::vector<unsigned char> image(zor::data::ACCOUNTS.recordLength);
    zor::files::DataFile open(*station->env, zor::data::ACCOUNTS, image.data());
    open.open();  // its -wal and -shm exist while it is open
    ASSERT_EQ(open.error(), 0) << open.errorText();

    // The permissions include the set-id and sticky bits, so comparing for equality rules those
    // out too.
    const auto rights = [](const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions()); };
    EXPECT_EQ(rights(dir), 0770u);
    EXPECT_EQ(rights(dir / "owner.key"), 0600u);
    EXPECT_EQ(rights(dir / "zor.toml"), 0660u);
    EXPECT_EQ(rights(csv), 0600u);
    for (const auto& entry : zor::data::ALL_FILES)
        EXPECT_EQ(rights(dir / entry.layout->fileName), 0660u) << entry.layout->fileName;
    for (const char* companion : {"ACCOUNTS.DAT-wal", "ACCOUNTS.DAT-shm"}) {
        // Asked first because a missing file has no rights to compare, and the failure would not
        // say why.
        ASSERT_TRUE(fs::exists(dir / companion)) << companion;
        EXPECT_EQ(rights(dir / companion), 0660u) << companion;
    }
}

// Three accounts out of 40 damaged: check names and counts every one, export writes the
// sound ones and names the others, repair asks, then moves them aside, and the file is sound.
TEST_F(Admin, DamagedRecordsAreCountedExportedAroundAndRepaired) {
    const fs::path dir = tmp / "co";
    ASSERT_EQ(admin({"init", dir.string(), "--accounts", "40"}).status, 0);
    const auto before = images(dir, zor::data::ACCOUNTS);
    // Record 40 is the last one, so the damage also touches the end of the file, where a reader
    // that stops at the first bad record would miss it.
    for (int pos : {5, 17, 40}) zor::testing::damageRecord(dir / "ACCOUNTS.DAT", pos);

    auto check = admin({"check", dir.string()});
    EXPECT_EQ(check.status, 1);
    // The total counts the three records only; the summary line of the file is not a fourth
    // problem.
    for (const char* expected : {"ACCOUNTS.DAT: record 5 is damaged", "ACCOUNTS.DAT: record 17 is damaged",
                                 "ACCOUNTS.DAT: record 40 is damaged", "ACCOUNTS.DAT: 3 damaged record(s)",
                                 "ACCOUNTS.DAT: 37 record(s)\n", "3 problem(s) found"})
        EXPECT_NE(check.out.find(expected), std::string::npos) << expected << "\n" << check.out;

    const fs::path csv = tmp / "accounts.csv";
    auto exported = admin({"export", (dir / "ACCOUNTS.DAT").string(), csv.string()});
    // The export writes its file and still ends with 1, so that a caller can tell that records are
    // missing from it.
    EXPECT_EQ(exported.status, 1);
    for (const char* expected : {"record 5 is damaged", "record 17 is damaged", "record 40 is damaged"})
        EXPECT_NE(exported.err.find(expected), std::string::npos) << expected << "\n" << exported.err;
    const std::string rows = readFile(csv);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1 + 37) << "the header and every sound record";

    // The answer is read from the text given here in place of a keyboard. Declining counts as
    // failure, status 1, and leaves the damage where it was.
    auto declined = admin({"repair", (dir / "ACCOUNTS.DAT").string()}, "n\n");
    EXPECT_EQ(declined.status, 1);
    EXPECT_NE(declined.out.find("3 damaged record(s), at position(s) 5, 17, 40"), std::string::npos) << declined.out;
    EXPECT_NE(declined.out.find("Nothing was changed"), std::string::npos);
    EXPECT_EQ(admin({"check", dir.string()}).status, 1) << "still damaged";

    auto repaired = admin({"repair", (dir / "ACCOUNTS.DAT").string()}, "y\n");
    EXPECT_EQ(repaired.status, 0) << repaired.err;
    EXPECT_NE(repaired.out.find("3 damaged record(s) moved to the quarantine table"), std::string::npos)
        << repaired.out;
    check = admin({"check", dir.string()});
    EXPECT_EQ(check.out.find("damaged"), std::string::npos) << check.out;
    auto after = images(dir, zor::data::ACCOUNTS);
    auto expected = before;
    // The indexes are the positions 40, 17 and 5 less one. They are erased from the back, since
    // erasing an earlier record first would shift the later ones.
    for (std::size_t i : {39u, 16u, 4u}) expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_EQ(after, expected);
}

// Status 2 is kept for command lines that cannot be understood, apart from the 1 of a command that
// ran and failed. The cases cover missing, surplus and unknown words, a number that is none, one
// too large, and a file name that is no data file.
TEST(AdminUsage, WrongCommandLinesExitWithTwo) {
    // clang-format off
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frob"}, {"init"}, {"check"}, {"check", "a", "b"}, {"export"}, {"import", "ORDERS.DAT"},
        {"init", "d", "--orders"}, {"init", "d", "--orders", "many"}, {"init", "d", "--accounts", "40000"},
        {"init", "d", "e"}, {"init", "d", "--force"}, {"export", "NOTES.TXT"}, {"--help", "x"},
    };
    // clang-format on
    for (const auto& args : cases) {
        // The arguments joined into one line go into the trace, so a failure names its case.
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        auto run = admin(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.err.empty());
    }
    // Alone --help succeeds; the same word with an argument after it is among the refused cases
    // above.
    EXPECT_EQ(admin({"--help"}).status, 0);
    EXPECT_NE(admin({"--version"}).out.find("zoradmin "), std::string::npos);
}

}  // namespace
