// corvanel-install ROOT [options]: creates an installation root and provisions it.
// Passwords never come from the command line, where any user of the machine could read
// them (ps, /proc): they come from environment variables named on it, or from stdin.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "session/sample_company.h"
#include "templates/install.h"
#include "templates/release.h"

namespace {

const char kUsage[] =
    "Usage: corvanel-install ROOT [options]\n"
    "Creates the installation root folder ROOT: every template workbook, mafiles.vts and\n"
    "the company register macomp.vts with the system password, the optional master\n"
    "password, the built-in IDs' password, the support telephone number and the users.\n"
    "Passwords are stored as salted one-way hashes only.\n"
    "\n"
    "Options:\n"
    "  --user NAME:ID:LEVEL        add a user (repeatable); LEVEL is S (supervisor) or\n"
    "                              O (operator); the ID is stored in lower case\n"
    "  --user-password-env VAR     the password of the user given just before is in VAR\n"
    "  --system-password-env VAR   the system password is in VAR\n"
    "  --master-password-env VAR   the master password is in VAR (empty: none)\n"
    "  --builtin-password-env VAR  the password of the built-in IDs is in VAR\n"
    "  --support-phone TEXT        support telephone number shown by the program\n"
    "  --overwrite                 replace the register of an existing installation\n"
    "                              (its companies, users and passwords are lost)\n"
    "  --demo-company              also create the company \"Demo Motors\" (two sites,\n"
    "                              system SA) with a sample Sage trial balance that\n"
    "                              all its nominal records map, ready to generate\n"
    "  --release                   instead of creating ROOT, lay the 3.29 release into\n"
    "                              the existing 3.28 installation ROOT: the 3.29\n"
    "                              templates (mahead.vts with the 95-row department\n"
    "                              blocks, madbase.vts, the report templates, the\n"
    "                              print areas of ROOT's maparam.vts) and mafiles.vts\n"
    "                              at revision 3.29 asking for the upgrade; then run\n"
    "                              corvanel-upgrade in ROOT. Anything but a 3.28\n"
    "                              installation with nothing pending is refused; no\n"
    "                              password is asked and no other option is taken\n"
    "  -h, --help                  this text\n"
    "\n"
    "Passwords are never taken from the command line. Each password whose --...-env\n"
    "option is not given is read from standard input, one line each, in this order:\n"
    "the system password, the master password (empty line: none), the built-in IDs'\n"
    "password, then each user's password in the order of the --user options. On a\n"
    "terminal each is prompted for and not echoed. An empty system password accepts\n"
    "no password at all.\n"
    "\n"
    "Example:\n"
    "  SYS=... PW=... corvanel-install /srv/corvanel --system-password-env SYS \\\n"
    "      --user 'Jo Bloggs:jo:S' --user-password-env PW --support-phone '0100 000000' \\\n"
    "      < /dev/null\n";

struct Secret {
    std::string prompt;
    std::string* target = nullptr;
    std::optional<std::string> envVar;
    bool required = false;   // end of input is an error rather than an empty password
};

// One line of stdin, without echo when it is a terminal. nullopt at end of input.
std::optional<std::string> ReadSecretLine(const std::string& prompt) {
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fprintf(stderr, "%s: ", prompt.c_str());
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    if (!got) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

struct Failure {
    std::string text;
};

bool ParseUser(const std::string& info, corvanel::InstallOptions::User& user) {
    // NAME:ID:LEVEL, read from the right so that a name may hold a colon.
    const auto last = info.rfind(':');
    if (last == std::string::npos || last == 0) return false;
    const auto mid = info.rfind(':', last - 1);
    if (mid == std::string::npos) return false;
    user.name = info.substr(0, mid);
    user.id = info.substr(mid + 1, last - mid - 1);
    user.level = info.substr(last + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    corvanel::InstallOptions options;
    std::string root;
    std::optional<std::string> systemEnv, masterEnv, builtInEnv;
    std::vector<std::optional<std::string>> userEnv;
    bool demoCompany = false;
    bool release = false;
    std::string demoFolder;

    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw Failure{arg + " needs a value"};
                return argv[++i];
            };
            if (arg == "-h" || arg == "--help") {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (arg == "--user") {
                corvanel::InstallOptions::User user;
                const std::string info = value();
                if (!ParseUser(info, user)) throw Failure{"--user wants NAME:ID:LEVEL"};
                options.users.push_back(user);
                userEnv.emplace_back();
            } else if (arg == "--user-password-env") {
                if (options.users.empty()) throw Failure{arg + " must follow a --user"};
                userEnv.back() = value();
            } else if (arg == "--system-password-env") {
                systemEnv = value();
            } else if (arg == "--master-password-env") {
                masterEnv = value();
            } else if (arg == "--builtin-password-env") {
                builtInEnv = value();
            } else if (arg == "--support-phone") {
                options.supportPhone = value();
            } else if (arg == "--overwrite") {
                options.overwrite = true;
            } else if (arg == "--demo-company") {
                demoCompany = true;
            } else if (arg == "--release") {
                release = true;
            } else if (!arg.empty() && arg[0] == '-') {
                throw Failure{"unknown option " + arg};
            } else if (root.empty()) {
                root = arg;
            } else {
                throw Failure{"only one ROOT folder may be given"};
            }
        }
        if (root.empty()) throw Failure{"no ROOT folder given"};
        if (release) {
            if (argc != 3) throw Failure{"--release takes the ROOT folder and no other option"};
            const std::vector<std::string> written = corvanel::LayDownRelease(root);
            std::printf("Laid the 3.29 release into %s:", root.c_str());
            for (const std::string& file : written)
                std::printf(" %s", std::filesystem::path(file).filename().c_str());
            std::printf("\nNext: run corvanel-upgrade with %s as the current directory.\n", root.c_str());
            return 0;
        }
        // Before any password is asked for.
        const auto reg = std::filesystem::path(root) / "macomp.vts";
        if (!options.overwrite && std::filesystem::exists(reg))
            throw Failure{root + " already holds an installation (macomp.vts); nothing changed. "
                                 "--overwrite replaces its register, and with it its companies, "
                                 "users and passwords"};

        std::vector<Secret> secrets = {
            {"System password", &options.systemPassword, systemEnv, false},
            {"Master password (empty for none)", &options.masterPassword, masterEnv, false},
            {"Password of the built-in IDs", &options.builtInPassword, builtInEnv, false},
        };
        for (std::size_t u = 0; u < options.users.size(); ++u)
            secrets.push_back({"Password of user " + options.users[u].id,
                               &options.users[u].password, userEnv[u], true});
        for (Secret& s : secrets) {
            if (s.envVar) {
                const char* v = std::getenv(s.envVar->c_str());
                if (!v) throw Failure{"the environment variable " + *s.envVar + " is not set"};
                *s.target = v;
            } else if (auto line = ReadSecretLine(s.prompt)) {
                *s.target = *line;
            } else if (s.required) {
                throw Failure{s.prompt + ": no line left on standard input"};
            }
        }

        corvanel::CreateInstallation(root, options);
        if (demoCompany) {
            std::string folder = root;
            if (folder.back() != '/') folder += '/';
            demoFolder = corvanel::WriteSampleCompany(folder, corvanel::DemoCompany());
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "corvanel-install: %s\n(corvanel-install --help for the usage)\n",
                     f.text.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvanel-install: %s\n", e.what());
        return 1;
    }

    std::printf("Created the installation in %s: %zu user(s), system password %s, "
                "master password %s.\n",
                root.c_str(), options.users.size(),
                options.systemPassword.empty() ? "empty (accepts nothing)" : "set",
                options.masterPassword.empty() ? "none" : "set");
    if (demoCompany)
        std::printf("Created the company Demo Motors in %s, ready to generate.\n",
                    demoFolder.c_str());
    return 0;
}
