// corvanel-install ROOT [options]: creates an installation root and provisions it.
// The command line is read by ParseInstallArgs (templates/install_args.h).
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
#include "templates/install_args.h"
#include "templates/release.h"

namespace {

// Creates an installation from the command line, or lays a release into an existing one. The
// arguments are parsed first, and help and the release route return before any password is read.
// On the creating route the register check comes next, then the passwords are collected into the
// parsed arguments, and only then is the folder written, with the demo company added last because
// it goes into the finished root. Errors in the arguments end with status 2, other failures with
// 1, and the closing summary is reached only when everything worked.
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

// One line of stdin, without echo when it is a terminal. nullopt at end of input.
std::optional<std::string> ReadSecretLine(const std::string& prompt) {
    // Piped input skips the prompt and the terminal settings altogether, so scripts can feed the
    // passwords line by line.
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        // The prompt goes to stderr, which keeps it out of redirected standard output.
        std::fprintf(stderr, "%s: ", prompt.c_str());
        std::fflush(stderr);
        // Keeps the settings as they were, so that the same ones can be put back after the line is
        // read.
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        // Clears only the echo flag. Line editing stays on, so backspace still works while typing.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also throws away input typed before the prompt but not yet read, so stray keys
        // do not become part of a password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (tty) {
        // Runs before the end-of-input test below, so echo comes back even when no line was read.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the cursor is still on the prompt's line.
        std::fputc('\n', stderr);
    }
    // End of input is kept apart from an empty line, which is a valid answer: for the master
    // password it means none.
    if (!got) return std::nullopt;
    // getline removes only the line feed. Input with Windows line ends would leave "abc\r", which
    // would be a different password from "abc".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    // Declared outside the try block because the summary after it still needs the options and the
    // demo folder.
    corvanel::InstallArgs args;
    std::string demoFolder;
    try {
        args = corvanel::ParseInstallArgs(std::vector<std::string>(argv + 1, argv + argc));
        if (args.help) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const std::string& root = args.root;
        // This route works on an existing installation, so it must return before the check below,
        // which would refuse a root holding macomp.vts.
        if (args.release) {
            const std::vector<std::string> written = corvanel::LayDownRelease(root);
            std::printf("Laid the 3.29 release into %s:", root.c_str());
            // The list holds paths, of which only the last part is shown.
            for (const std::string& file : written)
                std::printf(" %s", std::filesystem::path(file).filename().c_str());
            std::printf("\nNext: run corvanel-upgrade with %s as the current directory.\n", root.c_str());
            return 0;
        }
        // Before any password is asked for.
        const auto reg = std::filesystem::path(root) / "macomp.vts";
        // Thrown as an argument error so that the user gets status 2 and the pointer to --help.
        // With --overwrite the check is skipped.
        if (!args.options.overwrite && std::filesystem::exists(reg))
            throw corvanel::InstallArgsError(
                root + " already holds an installation (macomp.vts); nothing changed. "
                       "--overwrite replaces its register, and with it its companies, "
                       "users and passwords");
        // Fills in the passwords in args, which the next step uses. getenv gives null for a
        // variable that is not set, which differs from one set to an empty string.
        corvanel::ReadInstallPasswords(
            args, [](const std::string& var) { return std::getenv(var.c_str()); }, ReadSecretLine);

        corvanel::CreateInstallation(root, args.options);
        if (args.demoCompany) {
            // A copy with a closing slash, so "/srv/corvanel" becomes "/srv/corvanel/". args.root
            // stays as typed for the summary.
            std::string folder = root;
            if (folder.back() != '/') folder += '/';
            demoFolder = corvanel::WriteSampleCompany(folder, corvanel::DemoCompany());
        }
    } catch (const corvanel::InstallArgsError& f) {
        // Handled ahead of the general errors below, which get status 1 and no usage hint.
        std::fprintf(stderr, "corvanel-install: %s\n(corvanel-install --help for the usage)\n", f.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvanel-install: %s\n", e.what());
        return 1;
    }

    const corvanel::InstallOptions& options = args.options;
    // Tells only whether the system and master passwords are empty or set, never their text.
    std::printf("Created the installation in %s: %zu user(s), system password %s, "
                "master password %s.\n",
                args.root.c_str(), options.users.size(),
                options.systemPassword.empty() ? "empty (accepts nothing)" : "set",
                options.masterPassword.empty() ? "none" : "set");
    if (args.demoCompany)
        std::printf("Created the company Demo Motors in %s, ready to generate.\n",
                    demoFolder.c_str());
    return 0;
}
