#pragma once
// zoradmin run as its user runs it, in the test's process, and the records it leaves.
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/admin_cli.hpp"
#include "admin/admin_file.hpp"
#include "admin/installation.hpp"

namespace zor::testing {

// No password from the environment of whoever runs the tests.
inline const bool ADMIN_TEST_ENVIRONMENT = [] {
    ::unsetenv("ZOR_OWNER_PASSWORD");
    ::unsetenv("ZOR_NEW_OWNER_PASSWORD");
    return true;
}();

inline station::PasswordResult noPrompt(const std::string&) { return {{}, "no terminal in tests"}; }

struct Run {
    int status;
    std::string out, err;
};

inline Run admin(std::vector<std::string> args, const std::string& answers = "") {
    std::ostringstream out, err;
    std::istringstream in(answers);
    int status = admin::runAdmin(args, out, err, noPrompt, files::KdfCost::minimum(), in);  // Argon2 at its least
    return {status, out.str(), err.str()};
}

inline std::string fixture(const std::string& name) { return std::string(ZOR_SOURCE_DIR) + "/tests/fixtures/" + name; }

// Every record of a file in record order, each as its position and its image, opened as the
// directory's zor.toml says.
struct StoredRecord {
    std::int32_t pos;
    std::string image;
    friend bool operator==(const StoredRecord&, const StoredRecord&) = default;
};
inline std::vector<StoredRecord> records(const std::filesystem::path& dir, const files::FileLayout& layout) {
    std::string problem;
    auto inst = admin::openInstallation(dir, problem, noPrompt);
    if (!inst) throw std::runtime_error(problem);
    admin::AdminFile opened(*inst->env, layout);  // a companion opens its host first
    if (auto why = opened.open(); !why.empty()) throw std::runtime_error(why);
    auto& file = opened.file();
    std::vector<StoredRecord> all;
    file.set(files::RECORD_ORDER);
    for (file.next(); file.error() == files::OK; file.next())
        all.push_back(
            {file.pointer(), std::string(reinterpret_cast<const char*>(opened.image()), layout.recordLength)});
    return all;
}

inline std::vector<std::string> images(const std::filesystem::path& dir, const files::FileLayout& layout) {
    std::vector<std::string> all;
    for (auto& r : records(dir, layout)) all.push_back(std::move(r.image));
    return all;
}

}  // namespace zor::testing
