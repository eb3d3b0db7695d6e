#pragma once
// The secret variables of the programs set for a test (and removed after it), with a plain
// variable beside them, to check what a child process was given.
#include <cstdlib>
#include <string>

#include "services/process/secret_environment.hpp"

namespace zor::testing {

class SecretsInEnvironment {
public:
    static constexpr const char* PLAIN = "ZOR_TEST_PLAIN_VARIABLE";

    SecretsInEnvironment() {
        for (const char* name : process::SECRET_VARIABLES) ::setenv(name, "secret-value", 1);
        ::setenv(PLAIN, "plain-value", 1);
    }
    ~SecretsInEnvironment() {
        for (const char* name : process::SECRET_VARIABLES) ::unsetenv(name);
        ::unsetenv(PLAIN);
    }
    SecretsInEnvironment(const SecretsInEnvironment&) = delete;
    SecretsInEnvironment& operator=(const SecretsInEnvironment&) = delete;

    // What is wrong with the output of `env` run as a child: "" when the plain variable came
    // through and no secret did.
    static std::string faultsIn(const std::string& env) {
        std::string faults;
        if (env.find(std::string(PLAIN) + "=plain-value\n") == std::string::npos) faults += "no plain variable; ";
        for (const char* name : process::SECRET_VARIABLES)
            if (env.find(std::string(name) + "=") != std::string::npos) faults += std::string(name) + " passed on; ";
        if (env.find("secret-value") != std::string::npos) faults += "a secret value passed on; ";
        return faults;
    }
};

}  // namespace zor::testing
