#pragma once
// corvanel-install's command line: the options it takes and where each password comes from.
// Passwords never come from the command line itself, where any user of the machine could
// read them: each comes from an environment variable named on it, or else from stdin.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "templates/install.h"

namespace corvanel {

struct InstallArgs {
    bool help = false;          // -h, --help: nothing else is done
    bool release = false;       // --release: lay the release into ROOT
    bool demoCompany = false;   // --demo-company
    std::string root;
    InstallOptions options;     // users without passwords, support phone, overwrite
    // The environment variables holding the passwords; none: read from stdin.
    std::optional<std::string> systemEnv, masterEnv, builtInEnv;
    std::vector<std::optional<std::string>> userEnv;  // one per user, in order
};

// A command line that cannot be used; the text says why.
struct InstallArgsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name. Throws InstallArgsError.
InstallArgs ParseInstallArgs(const std::vector<std::string>& args);

// Fills in every password of args.options: from its variable (env returns nullptr for one not
// set) or else, in this order, from readLine (nullopt at end of input): the system password,
// the master password, the built-in IDs' password, then each user's. A missing system,
// master or built-in password is empty; a user's must be given. Throws InstallArgsError.
void ReadInstallPasswords(InstallArgs& args,
                          const std::function<const char*(const std::string& var)>& env,
                          const std::function<std::optional<std::string>(const std::string& prompt)>& readLine);

}  // namespace corvanel
