// Opening: a missing file, a file that is not ours, a wrong owner password, keys that must
// be rebuilt (an index dropped or altered behind the program's back, key declarations that
// changed, key columns that no longer match the records), and rebuilding them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "data/all_files.hpp"
#include "file_fixture.hpp"
#include "services/files/cipher.hpp"

namespace zor::files::testing {
namespace {

using data::ACC_CODEKEY;
using data::ACC_NAMEKEY;

template <class Base>
class OpeningOn : public Base {
protected:
    void fillSome() {
        this->addAccount(3, "CHARLIE");
        this->addAccount(1, "ALPHA");
        this->addAccount(2, "bravo");
        this->acc().close();
    }

    void expectNameOrder() {
        this->acc().set(ACC_NAMEKEY);
        EXPECT_EQ(this->readAll(this->acc()), (std::vector<std::int32_t>{2, 3, 1}));
    }
    void tamper(const std::string& sql) { this->onStore("ACCOUNTS.DAT", sql); }
};

// On either engine.
class Opening : public OpeningOn<FileTest> {};
INSTANTIATE_TEST_SUITE_P(Engines, Opening, ENGINES, engineName);

// What only a SQLite file can be: its own bytes, its directory's rights, files of older formats.
class OpeningSqliteFile : public OpeningOn<SqliteFileTest> {
protected:
    std::filesystem::path accountsPath() const { return dir / "ACCOUNTS.DAT"; }

    // A value of the file's meta table, read outside the file layer.
    std::vector<unsigned char> metaValue(const std::filesystem::path& file, const std::string& name) {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        std::vector<unsigned char> value;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_prepare_v2(db, "SELECT CAST(value AS BLOB) FROM meta WHERE name = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 0));
            value.assign(bytes, bytes + sqlite3_column_bytes(stmt, 0));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    }
};

TEST_P(Opening, MissingFileIsTwo) {
    removeAccounts();
    Station s(dir, storage);
    s.file.open();
    EXPECT_EQ(s.file.error(), FILE_NOT_FOUND);
    EXPECT_EQ(s.file.errorText(), "FILE NOT FOUND");
    EXPECT_FALSE(s.file.isOpen());
}

// A file whose meta says it is of another kind is not ours; one whose salt is cut short is
// ours but damaged.
TEST_P(Opening, MetaOfAnotherKindIsNotOursAndACutSaltIsDamage) {
    fillSome();
    struct Case {
        const char* what;
        std::string sql;
        int code;
    };
    const Case cases[] = {
        {"a format this system never wrote", "UPDATE {meta} SET value = " + metaNumber(7) + " WHERE name = 'format'",
         NOT_A_DATA_FILE},
        {"another file's prefix", "UPDATE {meta} SET value = " + metaText("XYZ") + " WHERE name = 'prefix'",
         NOT_A_DATA_FILE},
        {"a meta table of something else", "DELETE FROM {meta}", NOT_A_DATA_FILE},
        {"the salt cut short", "UPDATE {meta} SET value = " + metaText("x") + " WHERE name = 'salt'", DAMAGED_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accountsAnew();
        fillSome();
        tamper(c.sql);
        Station s(dir, storage);
        s.file.open();
        EXPECT_EQ(s.file.error(), c.code) << s.file.errorText();
        EXPECT_FALSE(s.file.isOpen());
    }
}

TEST_F(OpeningSqliteFile, FileThatIsNotOursIsFortySeven) {
    acc().close();
    struct Foreign {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    // clang-format off
    const Foreign cases[] = {
        {"text", [](const auto& p) { std::ofstream(p) << "PLAIN TEXT, NOT A DATABASE AT ALL\n" << std::string(4096, 'x'); }},
        {"another database", [](const auto& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    // clang-format on
    for (const Foreign& c : cases) {
        std::filesystem::remove(accountsPath());
        c.make(accountsPath());
        acc().open();
        EXPECT_EQ(acc().error(), NOT_A_DATA_FILE) << c.what << ": " << acc().errorText();
        EXPECT_FALSE(acc().isOpen());
    }
}

// What a bad disk or a stray write does to the first page of one of our files: it is
// reported as damaged, not as a file of some other kind.
TEST_F(OpeningSqliteFile, ADamagedHeaderIsDamagedNotForeign) {
    fillSome();
    const auto overwrite = [](const std::filesystem::path& p, long at, const std::string& bytes) {
        std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(at);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    struct Damage {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Damage cases[] = {
        {"signature overwritten", [&](const auto& p) { overwrite(p, 0, std::string(16, '\x5A')); }},
        {"schema page overwritten", [&](const auto& p) { overwrite(p, 100, std::string(400, '\xA5')); }},
        {"meta table gone",
         [](const auto& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "DROP TABLE meta", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"salt cut short",
         [](const auto& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "UPDATE meta SET value = x'00' WHERE name = 'salt'", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    const auto pristine = dir / "pristine";
    std::filesystem::copy_file(accountsPath(), pristine);
    for (const Damage& c : cases) {
        std::filesystem::copy_file(pristine, accountsPath(), std::filesystem::copy_options::overwrite_existing);
        c.make(accountsPath());
        acc().open();
        EXPECT_EQ(acc().error(), DAMAGED_FILE) << c.what << ": " << acc().errorText();
        EXPECT_EQ(acc().errorText(), "DATA FILE IS DAMAGED") << c.what;
        EXPECT_FALSE(acc().isOpen());
    }
}

TEST_F(OpeningSqliteFile, ALayoutOfAnotherFileIsNotOpened) {
    acc().close();
    std::filesystem::rename(accountsPath(), dir / "OTHER.DAT");
    const FileLayout other{"OTHER.DAT", "OTH", data::ACCOUNTS.recordLength, data::ACCOUNTS.fields, data::ACCOUNTS.keys};
    Station s(dir);
    DataFile f(s.env, other, reinterpret_cast<unsigned char*>(&s.file.rec));
    f.open();
    EXPECT_EQ(f.error(), NOT_A_DATA_FILE);
}

TEST_P(Opening, WrongPasswordIsRefusedWithItsOwnCode) {
    addAccount(1, "ALPHA");
    Station wrong(dir, storage, "WRONG77");
    wrong.file.open();
    EXPECT_EQ(wrong.file.error(), WRONG_PASSWORD);
    EXPECT_EQ(wrong.file.errorText(), "OWNER PASSWORD DOES NOT MATCH");
    EXPECT_FALSE(wrong.file.isOpen());
    wrong.file.rebuildKeys();  // needs the password as well
    EXPECT_EQ(wrong.file.error(), WRONG_PASSWORD);
}

TEST_P(Opening, DroppedIndexGivesFortySixAndRebuildRepairsIt) {
    fillSome();
    tamper("DROP INDEX {index:NAMEKEY}");
    acc().open();
    EXPECT_EQ(acc().error(), KEYS_MUST_BE_REBUILT);
    EXPECT_EQ(acc().errorText(), "KEY FILE MUST BE REBUILT");
    EXPECT_FALSE(acc().isOpen());
    acc().rebuildKeys();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    acc().open();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    expectNameOrder();
    acc().checkKeys();
    EXPECT_EQ(acc().error(), OK) << acc().errorText();
}

TEST_P(Opening, IndexMadeDifferentOrDeclarationsChangedGiveFortySix) {
    const std::string damage[] = {
        "DROP INDEX {index:CODEKEY}; CREATE INDEX {newindex:CODEKEY} ON {records}(k_CODEKEY)",  // no longer unique
        "UPDATE {meta} SET value = " + metaText("CODEKEY ACCTCODE short 0 2 dup listed") + " WHERE name = 'keys'",
    };
    fillSome();
    for (const std::string& sql : damage) {
        tamper(sql);
        acc().open();
        EXPECT_EQ(acc().error(), KEYS_MUST_BE_REBUILT) << sql;
        acc().rebuildKeys();
        ASSERT_EQ(acc().error(), OK) << acc().errorText();
        acc().open();
        ASSERT_EQ(acc().error(), OK) << sql;
        acc().clear();
        acc().rec.ACCTCODE = 1;
        acc().add();  // the unique key refuses again
        EXPECT_EQ(acc().error(), DUPLICATE_KEY);
        acc().close();
    }
}

TEST_P(Opening, KeyColumnsThatDisagreeWithTheRecordsAreFoundAndRebuilt) {
    fillSome();
    tamper("UPDATE {records} SET k_NAMEKEY = " + keyText("ZULU") + " WHERE pos = 2");
    acc().open();
    ASSERT_EQ(acc().error(), OK);  // the quick check reads only the ends of each key
    acc().checkKeys();
    EXPECT_EQ(acc().error(), KEYS_MUST_BE_REBUILT);
    acc().rebuildKeys();  // on the open file, which this station has to itself
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    expectNameOrder();
    acc().checkKeys();
    EXPECT_EQ(acc().error(), OK);
}

// A file written before accented letters were upper-cased in its keys: its declarations
// name no folding and its name column holds "école" as typed. Opening it asks for the
// rebuild, which re-keys every row.
// clang-format off
TEST_F(OpeningSqliteFile, KeysMadeBeforeAccentedCapitalsAreRebuiltOnOpening) {
    addAccount(1, "\x82" "COLE");  // école
    addAccount(2, "\x90" "COLE");  // ÉCOLE
    addAccount(3, "\x8E\x99\x9A");  // ÄÖÜ
    acc().close();
    const files::FieldDesc& name = data::ACCOUNTS.fields[data::ACCOUNTS.keys[ACC_NAMEKEY].field];
    std::string asTyped = "\x82" "COLE";
    asTyped.resize(name.size, ' ');
    std::string hex;
    for (char c : asTyped) {
        const auto byte = static_cast<unsigned char>(c);
        hex += "0123456789ABCDEF"[byte >> 4];
        hex += "0123456789ABCDEF"[byte & 15];
    }
    tamper("UPDATE meta SET value = replace(value, ' cp437-upper', '') WHERE name = 'keys';"
           "UPDATE records SET k_NAMEKEY = X'" + hex + "' WHERE pos = 1");
    acc().open();
    EXPECT_EQ(acc().error(), KEYS_MUST_BE_REBUILT);
    acc().rebuildKeys();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    acc().open();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    acc().checkKeys();
    EXPECT_EQ(acc().error(), OK) << acc().errorText();
    acc().set(ACC_NAMEKEY);
    EXPECT_EQ(readAll(acc()), (std::vector<std::int32_t>{3, 1, 2}));
}
// clang-format on

TEST_P(Opening, RebuildNeedsTheFileToItself) {
    fillSome();
    Station other(dir, storage);
    other.file.open();
    ASSERT_EQ(other.file.error(), OK);
    acc().rebuildKeys();
    EXPECT_EQ(acc().error(), EXCLUSIVE_ACCESS);
    EXPECT_EQ(acc().errorText(), "EXCLUSIVE ACCESS REQUIRED");
    other.file.set(ACC_CODEKEY);  // the other station goes on undisturbed
    other.file.next();
    EXPECT_EQ(other.file.error(), OK);
    other.file.close();
    acc().rebuildKeys();
    EXPECT_EQ(acc().error(), OK) << acc().errorText();
    acc().open();
    ASSERT_EQ(acc().error(), OK);
    expectNameOrder();
}

// A program that writes nothing reads a data directory it may not write: the file opens
// read only (the directory takes no -shm file either) and its records read as ever. Run in a
// child as an unprivileged user, as root may write anywhere.
TEST_F(OpeningSqliteFile, AProgramThatWritesNothingReadsADirectoryItMayNotWrite) {
    addAccount(101, "ACME FOODS");
    station.reset();  // the last connection closes: the file holds everything, no -wal left
    namespace fs = std::filesystem;
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    for (const auto& e : fs::directory_iterator(dir))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct Case {
        bool readsOnly;
        int opened;  // the open's error code: a program that may write is refused ("readonly")
    };
    for (const Case c : {Case{true, OK}, Case{false, STORAGE_ERROR}}) {
        SCOPED_TRACE(c.readsOnly ? "reads only" : "may write");
        EXPECT_EXIT(
            {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
                Station reader(dir);
                reader.env.setReadsOnly(c.readsOnly);
                reader.file.open();
                if (reader.file.error() != c.opened) {
                    std::fprintf(stderr, "open: %d %s\n", reader.file.error(), reader.file.errorText().c_str());
                    std::_Exit(1);
                }
                if (c.opened == OK) {
                    reader.file.rec.ACCTCODE = 101;
                    reader.file.get(data::ACC_CODEKEY);
                    if (reader.file.error() != OK || reader.file.rec.COMPANY.trimmed() != "ACME FOODS") std::_Exit(2);
                }
                std::_Exit(fs::exists(dir / "ACCOUNTS.DAT-shm") ? 4 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    fs::permissions(dir, fs::perms::owner_all);
}

TEST_P(Opening, CreateRefusesAnExistingFile) {
    FileEnv env(dir, PASSWORD, KdfCost::standard(), storage);
    std::string text;
    EXPECT_EQ(DataFile::create(env, data::ACCOUNTS, &text), FILE_EXISTS);
    EXPECT_NE(text.find("ACCOUNTS.DAT"), std::string::npos);
    addAccount(1, "KEPT");
    EXPECT_EQ(acc().records(), 1);
}

TEST_P(Opening, FileKeepsItsKeyCostAndOpensWithTheStandardEnvironment) {
    addAccount(1, "ALPHA");
    FileEnv plain(dir, PASSWORD, KdfCost::standard(), storage);  // not told about the test cost: the file says
    TypedFile<AccountsRecord> f(plain, data::ACCOUNTS);
    f.open();
    ASSERT_EQ(f.error(), OK) << f.errorText();
    f.getAt(1);
    EXPECT_EQ(f.rec.COMPANY, "ALPHA");
}

// A cost is refused before any derivation: one of 100,000,000 passes or of gigabytes of
// memory would hold the station for hours or take its memory.
TEST_P(Opening, AKeyCostThisSystemNeverWritesIsNotOurs) {
    addAccount(1, "ALPHA");
    acc().close();
    const KdfCost least = KdfCost::minimum(), most = KdfCost::standard();
    const KdfCost refused[] = {
        {most.ops, 4ull << 30}, {most.ops, most.memBytes + 1}, {least.ops, least.memBytes - 1},
        {0, least.memBytes},    {most.ops + 1, most.memBytes}, {100000000, least.memBytes},
    };
    for (const KdfCost cost : refused) {
        SCOPED_TRACE(std::to_string(cost.ops) + " passes, " + std::to_string(cost.memBytes) + " bytes");
        tamper("UPDATE {meta} SET value = " + metaNumber(cost.ops) +
               " WHERE name = 'kdf_ops'; UPDATE {meta} SET value = " + metaNumber(cost.memBytes) +
               " WHERE name = 'kdf_mem'");
        Station fresh(dir, storage);
        fresh.file.open();
        EXPECT_EQ(fresh.file.error(), NOT_A_DATA_FILE);
        EXPECT_EQ(fresh.file.errorText(), "NOT A DATA FILE OF THIS SYSTEM: ITS KEY COST IS NOT ONE THIS SYSTEM WRITES");
    }
    // Both ends of the range are costs this system writes.
    for (const KdfCost cost : {least, most}) {
        tamper("UPDATE {meta} SET value = " + metaNumber(cost.ops) +
               " WHERE name = 'kdf_ops'; UPDATE {meta} SET value = " + metaNumber(cost.memBytes) +
               " WHERE name = 'kdf_mem'");
        Station fresh(dir, storage);
        fresh.file.open();
        EXPECT_EQ(fresh.file.error(), cost == least ? OK : WRONG_PASSWORD) << fresh.file.errorText();
    }
}

// An open prepared ahead (looked over while the key is derived) ends as the open alone does:
// the same code and text, the password's code before that of the keys, nothing swept for a
// password that does not match.
TEST_F(OpeningSqliteFile, APreparedOpenEndsAsTheOpenAloneDoes) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* password;
        int code;
    };
    const Case cases[] = {
        {"a sound file", [] {}, PASSWORD, OK},
        {"a wrong password", [] {}, "WRONG77", WRONG_PASSWORD},
        {"an index dropped", [this] { tamper("DROP INDEX ix_NAMEKEY"); }, PASSWORD, KEYS_MUST_BE_REBUILT},
        {"an index dropped, and a wrong password", [this] { tamper("DROP INDEX ix_NAMEKEY"); }, "WRONG77",
         WRONG_PASSWORD},
        {"a file of another system", [this] { tamper("PRAGMA application_id = 7"); }, PASSWORD, NOT_A_DATA_FILE},
        {"no file", [this] { std::filesystem::remove(accountsPath()); }, PASSWORD, FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        station.reset();
        for (const char* part : {"", "-wal", "-shm"}) std::filesystem::remove(accountsPath().string() + part);
        {
            FileEnv creator(dir, PASSWORD);
            creator.useMinimumKdfCostForTests();
            ASSERT_EQ(DataFile::create(creator, data::ACCOUNTS), OK);
        }
        station = std::make_unique<Station>(dir);
        acc().open();
        fillSome();
        tamper("INSERT INTO holds(pos, station, stamp) VALUES(1, 'P1-GONE', 0)");  // long abandoned
        c.spoil();
        std::string alone;
        for (const bool ahead : {false, true}) {
            Station s(dir, storage, c.password);
            if (ahead) s.file.prepareOpen();
            s.file.open();
            EXPECT_EQ(s.file.error(), c.code) << (ahead ? "prepared: " : "alone: ") << s.file.errorText();
            EXPECT_EQ(s.file.isOpen(), c.code == OK);
            if (!ahead) alone = s.file.errorText();
            else EXPECT_EQ(s.file.errorText(), alone);
            if (c.code == OK) {
                EXPECT_EQ(s.file.lastSweep().holds, ahead ? 0 : 1) << "swept by the first open";
            }
            s.file.close();
        }
        if (c.code == WRONG_PASSWORD) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(accountsPath().c_str(), &db), SQLITE_OK);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*) FROM holds", -1, &stmt, nullptr);
            ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(stmt, 0), 1) << "the abandoned hold stays";
            sqlite3_finalize(stmt);
            sqlite3_close(db);
        }
    }
    Station prepared(dir);  // a file prepared and closed again, never opened
    prepared.file.prepareOpen();
    prepared.file.close();
    EXPECT_FALSE(prepared.file.isOpen());
}

// The files of one installation share one salt, so that a station derives the password's key
// once, whatever the number of files; each file still has a key of its own.
TEST_F(OpeningSqliteFile, OneDerivationCreatesAndOpensEveryFileAndNoTwoFilesShareAKey) {
    const auto installation = dir / "installation";
    std::filesystem::create_directories(installation);
    const std::string password = "ONE-DERIVATION-PW";  // no key of it is known yet
    const std::int64_t before = keyDerivations();
    {
        FileEnv creator(installation, password, KdfCost::minimum());
        for (const auto& entry : data::ALL_FILES) ASSERT_EQ(DataFile::create(creator, *entry.layout), OK);
    }
    EXPECT_EQ(keyDerivations() - before, 1) << "derivations to create the files";

    std::set<std::vector<unsigned char>> salts, verifiers;
    for (const bool prepared : {false, true}) {  // opened one by one, and all prepared first
        SCOPED_TRACE(prepared ? "prepared" : "one by one");
        const std::int64_t beforeOpening = keyDerivations();
        FileEnv opener(installation, password);
        std::vector<std::vector<unsigned char>> images;
        std::vector<std::unique_ptr<DataFile>> files;
        for (const auto& entry : data::ALL_FILES) {
            images.emplace_back(entry.layout->recordLength);
            files.push_back(std::make_unique<DataFile>(opener, *entry.layout, images.back().data()));
            if (prepared) files.back()->prepareOpen();
        }
        for (auto& file : files) {
            file->open();
            EXPECT_EQ(file->error(), OK) << file->layout().fileName << ": " << file->errorText();
            salts.insert(metaValue(installation / file->layout().fileName, "salt"));
            verifiers.insert(metaValue(installation / file->layout().fileName, "verifier"));
        }
        EXPECT_EQ(keyDerivations() - beforeOpening, 1) << "derivations to open the files";
    }
    EXPECT_EQ(salts.size(), 1u);
    EXPECT_EQ(verifiers.size(), data::ALL_FILES.size()) << "the verifier tells each file's key";
}

// A file written before files had keys of their own is enciphered under the password's key
// itself (no key id in its meta table); it opens, reads and takes new records as before.
TEST_F(OpeningSqliteFile, AFileWithoutAKeyOfItsOwnOpensUnderThePasswordsKey) {
    acc().close();
    const auto salt = metaValue(accountsPath(), "salt");
    CipherKey passwordKey{};
    ASSERT_TRUE(deriveKey(PASSWORD, salt, KdfCost::minimum(), passwordKey));
    const auto verifier = verifierFor(passwordKey);
    std::string hex;
    for (unsigned char b : verifier) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    tamper("DELETE FROM meta WHERE name = 'key_id'; UPDATE meta SET value = x'" + hex + "' WHERE name = 'verifier'");

    station = std::make_unique<Station>(dir);
    acc().open();
    ASSERT_EQ(acc().error(), OK) << acc().errorText();
    addAccount(7, "UNDER THE PASSWORD KEY");
    acc().close();
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_open(accountsPath().c_str(), &db), SQLITE_OK);
        sqlite3_prepare_v2(db, "SELECT body FROM records WHERE pos = 1", -1, &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const auto* body = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 0));
        std::vector<unsigned char> plain(data::ACCOUNTS.recordLength);
        EXPECT_TRUE(openBody(passwordKey, data::ACCOUNTS.prefix, 1,
                             {body, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))}, plain));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    Station again(dir);
    again.file.open();
    again.file.getAt(1);
    EXPECT_EQ(again.file.rec.COMPANY, "UNDER THE PASSWORD KEY");
}

// The key columns are in clear: someone with write access but not the password can give two
// records each other's key values. A record found by a value it does not hold is damaged,
// never a hit on the other record; by its position it reads as it is.
TEST_P(Opening, ARecordFoundByAKeyValueItDoesNotHoldIsDamaged) {
    struct Case {
        const char* what;
        int key;
        int accounts;  // enough for a walk deciphered ahead on the second thread
        std::int32_t first, second;
    };
    const Case cases[] = {
        {"codes swapped", ACC_CODEKEY, 2, 1, 2},
        {"names swapped", ACC_NAMEKEY, 2, 1, 2},
        {"codes swapped deep in a long walk", ACC_CODEKEY, 200, 150, 151},
    };
    // clang-format off
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accountsAnew();
        for (int i = 1; i <= c.accounts; ++i)
            addAccount(static_cast<std::int16_t>(i), "COMPANY " + std::to_string(1000 + i));
        acc().close();
        const std::string column = "k_" + std::string(data::ACCOUNTS.keys[static_cast<std::size_t>(c.key)].name);
        const std::string a = std::to_string(c.first), b = std::to_string(c.second);
        const std::string both = "pos IN (" + a + ", " + b + ")";
        tamper("CREATE TEMP TABLE was AS SELECT pos, " + column + " AS v FROM {records} WHERE " + both + ";"
               "UPDATE {records} SET " + column + " = NULL WHERE " + both + ";"  // a unique key holds no value twice
               "UPDATE {records} SET " + column + " = (SELECT v FROM was WHERE was.pos = " + a + " + " + b +
               " - {records}.pos) WHERE " + both);
        acc().open();
        ASSERT_EQ(acc().error(), OK) << acc().errorText();

        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "held" : "not held");
            acc().clear();
            acc().rec.ACCTCODE = static_cast<std::int16_t>(c.first);
            acc().rec.COMPANY = "COMPANY " + std::to_string(1000 + c.first);
            if (held) acc().hold(0);  // as a form reads the record it changes
            acc().get(c.key);
            EXPECT_EQ(acc().error(), DAMAGED_RECORD) << "found: " << acc().rec.COMPANY.str();
            EXPECT_NE(acc().errorText().find("record " + std::to_string(c.second)), std::string::npos) << acc().errorText();
        }
        acc().release();

        // A walk in key order passes over the two as damaged and reads every other record.
        acc().set(c.key);
        std::vector<std::int32_t> damaged;
        int sound = 0;
        for (int step = 0; step < c.accounts + 5; ++step) {
            acc().next();
            if (acc().error() == RECORD_NOT_FOUND) break;
            if (acc().error() == DAMAGED_RECORD) damaged.push_back(acc().pointer());
            else if (acc().error() == OK) ++sound;
            else ADD_FAILURE() << acc().errorText();
        }
        std::sort(damaged.begin(), damaged.end());
        EXPECT_EQ(damaged, (std::vector<std::int32_t>{c.first, c.second}));
        EXPECT_EQ(sound, c.accounts - 2);

        acc().getAt(c.first);
        EXPECT_EQ(acc().error(), OK);
        EXPECT_EQ(acc().rec.ACCTCODE, c.first);
    }
    // clang-format on
}

}  // namespace
}  // namespace zor::files::testing
