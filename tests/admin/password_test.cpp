// Where the owner password comes from, and that a password file others may read is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "station/password.hpp"
#include "support/temp_dir.hpp"

namespace {

using zor::station::PasswordResult;

struct NoEnvPassword {
    NoEnvPassword() { ::unsetenv(zor::station::PASSWORD_VARIABLE); }
    ~NoEnvPassword() { ::unsetenv(zor::station::PASSWORD_VARIABLE); }
};

TEST(PasswordFile, OnlyItsOwnerMayHaveRightsToIt) {
    zor::testing::TempDir dir;
    dir.write("owner", "s3cret-pw\nsecond line\n");
    struct Case {
        mode_t mode;
        bool accepted;
    };
    for (const Case c : {Case{0600, true}, Case{0400, true}, Case{0640, false}, Case{0604, false}, Case{0660, false}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod((dir / "owner").c_str(), c.mode), 0);
        auto r = zor::station::readPasswordFile(dir / "owner");
        EXPECT_EQ(r.ok(), c.accepted) << r.error;
        if (c.accepted) EXPECT_EQ(r.password, "s3cret-pw");
        else {
            EXPECT_NE(r.error.find("may be read by others"), std::string::npos) << r.error;
            EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << "the refusal must not show the password";
            EXPECT_TRUE(r.password.empty());
        }
    }
}

TEST(PasswordFile, MissingOrEmptyIsRefused) {
    zor::testing::TempDir dir;
    EXPECT_FALSE(zor::station::readPasswordFile(dir / "none").ok());
    dir.write("empty", "\n");
    ::chmod((dir / "empty").c_str(), 0600);
    auto r = zor::station::readPasswordFile(dir / "empty");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("holds no password"), std::string::npos);
}

// A FIFO named as the password file must be refused at once: a blocking open would wait for
// a writer for ever.
TEST(PasswordFile, OnlyARegularFileIsRead) {
    zor::testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0700), 0);
    for (const char* name : {"fifo", "folder"}) {
        SCOPED_TRACE(name);
        auto reading = std::async(std::launch::async, [&] { return zor::station::readPasswordFile(dir / name); });
        if (reading.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            // Give the blocked open its writer, so that the test ends and reports the hang.
            const int writer = ::open((dir / name).c_str(), O_WRONLY | O_NONBLOCK);
            ADD_FAILURE() << "reading the password file blocks";
            reading.wait();
            if (writer >= 0) ::close(writer);
            continue;
        }
        auto r = reading.get();
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("is not a plain file"), std::string::npos) << r.error;
    }
}

TEST(OwnerPassword, EnvironmentThenFileThenPrompt) {
    NoEnvPassword clean;
    zor::testing::TempDir dir;
    dir.write("owner", "from-file\r\n");
    ::chmod((dir / "owner").c_str(), 0600);
    int prompted = 0;
    auto prompt = [&](const std::string&) {
        ++prompted;
        return PasswordResult{"typed", {}};
    };
    zor::station::Settings withFile;
    withFile.ownerPasswordFile = dir / "owner";

    EXPECT_EQ(zor::station::ownerPassword({}, prompt).password, "typed");
    EXPECT_EQ(zor::station::ownerPassword(withFile, prompt).password, "from-file");
    ::setenv(zor::station::PASSWORD_VARIABLE, "from-env", 1);
    EXPECT_EQ(zor::station::ownerPassword(withFile, prompt).password, "from-env");
    EXPECT_EQ(prompted, 1);
    // Once read, the password is no longer in the environment anything started later gets.
    EXPECT_EQ(std::getenv(zor::station::PASSWORD_VARIABLE), nullptr);
}

}  // namespace
