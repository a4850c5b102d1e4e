/*
 * Turns the installer's arguments into an InstallArgs, then fills in its passwords as a second
 * step. Parsing records just the names of the environment variables that hold passwords; the
 * second step looks each one up or, where none was named, takes the next line from readLine. Both
 * steps rely on options.users and userEnv having the same length and order.
 */
#include "templates/install_args.h"

namespace corvanel {

namespace {

// NAME:ID:LEVEL, read from the right so that a name may hold a colon.
bool ParseUser(const std::string& info, InstallOptions::User& user) {
    // For "A:B:ab:O" the last colon is at 6 and the one before it at 3, giving name "A:B", ID "ab"
    // and level "O". Refusing a colon at 0 keeps last - 1 from wrapping round. Empty parts pass
    // here and are refused by CheckedUsers.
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

InstallArgs ParseInstallArgs(const std::vector<std::string>& args) {
    InstallArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances the loop's own index, so the value is not read again as an argument; one that
        // starts with "-" is taken as it stands.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw InstallArgsError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "-h" || arg == "--help") {
            out.help = true;
            return out;
        } else if (arg == "--user") {
            InstallOptions::User user;
            if (!ParseUser(value(), user)) throw InstallArgsError("--user wants NAME:ID:LEVEL");
            out.options.users.push_back(user);
            // An empty entry for each user keeps userEnv in step with users, since the passwords
            // are later matched by index.
            out.userEnv.emplace_back();
        } else if (arg == "--user-password-env") {
            if (out.options.users.empty()) throw InstallArgsError(arg + " must follow a --user");
            out.userEnv.back() = value();
        } else if (arg == "--system-password-env") {
            out.systemEnv = value();
        } else if (arg == "--master-password-env") {
            out.masterEnv = value();
        } else if (arg == "--builtin-password-env") {
            out.builtInEnv = value();
        } else if (arg == "--support-phone") {
            out.options.supportPhone = value();
        } else if (arg == "--overwrite") {
            out.options.overwrite = true;
        } else if (arg == "--demo-company") {
            out.demoCompany = true;
        } else if (arg == "--release") {
            out.release = true;
        } else if (!arg.empty() && arg[0] == '-') {
            throw InstallArgsError("unknown option " + arg);
        } else if (out.root.empty()) {
            out.root = arg;
        } else {
            throw InstallArgsError("only one ROOT folder may be given");
        }
    }
    if (out.root.empty()) throw InstallArgsError("no ROOT folder given");
    // One argument is --release and the other ROOT, so a count of two rules out every other
    // option.
    if (out.release && args.size() != 2)
        throw InstallArgsError("--release takes the ROOT folder and no other option");
    return out;
}

void ReadInstallPasswords(InstallArgs& args,
                          const std::function<const char*(const std::string& var)>& env,
                          const std::function<std::optional<std::string>(const std::string& prompt)>& readLine) {
    struct Secret {
        std::string prompt;
        std::string* target;
        const std::optional<std::string>& envVar;
        bool required;  // end of input is an error rather than an empty password
    };
    InstallOptions& o = args.options;
    std::vector<Secret> secrets = {
        {"System password", &o.systemPassword, args.systemEnv, false},
        {"Master password (empty for none)", &o.masterPassword, args.masterEnv, false},
        {"Password of the built-in IDs", &o.builtInPassword, args.builtInEnv, false},
    };
    for (std::size_t u = 0; u < o.users.size(); ++u)
        secrets.push_back({"Password of user " + o.users[u].id, &o.users[u].password, args.userEnv[u], true});
    for (const Secret& s : secrets) {
        // A variable that is set but empty counts as given and yields an empty password; for a
        // user, CheckedUsers then refuses it.
        if (s.envVar) {
            const char* v = env(*s.envVar);
            if (!v) throw InstallArgsError("the environment variable " + *s.envVar + " is not set");
            *s.target = v;
        } else if (auto line = readLine(s.prompt)) {
            *s.target = *line;
        } else if (s.required) {
            throw InstallArgsError(s.prompt + ": no line left on standard input");
        } else {
            s.target->clear();
        }
    }
}

}  // namespace corvanel
