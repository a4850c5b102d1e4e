// corvanel-install's command line: each argument list against the options it gives or the
// error it is refused with, and where each password is taken from.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "templates/install_args.h"

namespace corvanel::test {
namespace {

using Args = std::vector<std::string>;

// The parse written out as one line, so that a table row states all of it.
std::string Show(const InstallArgs& a) {
    auto opt = [](const std::optional<std::string>& v) { return v ? *v : std::string("-"); };
    std::string out = "root=" + a.root;
    if (a.help) out += " help";
    if (a.release) out += " release";
    if (a.demoCompany) out += " demo";
    if (a.options.overwrite) out += " overwrite";
    out += " phone=" + a.options.supportPhone + " env=" + opt(a.systemEnv) + "," + opt(a.masterEnv) + "," +
           opt(a.builtInEnv);
    for (std::size_t u = 0; u < a.options.users.size(); ++u) {
        const InstallOptions::User& user = a.options.users[u];
        out += " user=[" + user.name + "|" + user.id + "|" + user.level + "|" + opt(a.userEnv.at(u)) + "]";
    }
    return out;
}

TEST(InstallArgs, EachCommandLineGivesItsOptions) {
    struct Case { Args args; std::string parsed; };
    const Case cases[] = {
        {{"/srv/c"}, "root=/srv/c phone= env=-,-,-"},
        // As scripts/run creates the demo.
        {{"demo", "--system-password-env", "S", "--master-password-env", "M", "--builtin-password-env", "B",
          "--support-phone", "0100 000 0000 (demo)", "--user", "Demo Supervisor:demo:S", "--user-password-env",
          "U", "--demo-company"},
         "root=demo demo phone=0100 000 0000 (demo) env=S,M,B user=[Demo Supervisor|demo|S|U]"},
        // Each user's variable is its own; a user without one reads stdin; a name may hold colons.
        {{"--user", "A:a:S", "r", "--user", "Smith: Jo:jo:O", "--user-password-env", "P2", "--overwrite"},
         "root=r overwrite phone= env=-,-,- user=[A|a|S|-] user=[Smith: Jo|jo|O|P2]"},
        // The last of a repeated option counts.
        {{"r", "--support-phone", "1", "--support-phone", "2"}, "root=r phone=2 env=-,-,-"},
        {{"r", "--release"}, "root=r release phone= env=-,-,-"},
        {{"--release", "r"}, "root=r release phone= env=-,-,-"},
        // Help wins over whatever follows, even a missing root.
        {{"--help"}, "root= help phone= env=-,-,-"},
        {{"r", "-h", "--bogus"}, "root=r help phone= env=-,-,-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(Show(ParseInstallArgs(c.args)), c.parsed);
    }
}

TEST(InstallArgs, CommandLinesRefusedWithTheirReason) {
    struct Case { Args args; std::string error; };
    const Case cases[] = {
        {{}, "no ROOT folder given"},
        {{"--support-phone", "0100"}, "no ROOT folder given"},
        {{"a", "b"}, "only one ROOT folder may be given"},
        {{"r", "--frobnicate"}, "unknown option --frobnicate"},
        {{"r", "-x"}, "unknown option -x"},
        {{"r", "--user"}, "--user needs a value"},
        {{"r", "--user", "Jo Bloggs"}, "--user wants NAME:ID:LEVEL"},
        {{"r", "--user", "jo:S"}, "--user wants NAME:ID:LEVEL"},
        {{"r", "--user-password-env", "PW", "--user", "A:a:S"}, "--user-password-env must follow a --user"},
        {{"r", "--user", "A:a:S", "--user-password-env"}, "--user-password-env needs a value"},
        {{"r", "--system-password-env"}, "--system-password-env needs a value"},
        {{"r", "--master-password-env"}, "--master-password-env needs a value"},
        {{"r", "--builtin-password-env"}, "--builtin-password-env needs a value"},
        {{"r", "--support-phone"}, "--support-phone needs a value"},
        {{"r", "--release", "--overwrite"}, "--release takes the ROOT folder and no other option"},
        {{"r", "--release", "--support-phone", "1"}, "--release takes the ROOT folder and no other option"},
        // An error before --help is still an error.
        {{"r", "--bogus", "--help"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            const InstallArgs parsed = ParseInstallArgs(c.args);
            ADD_FAILURE() << "accepted: " << Show(parsed);
        } catch (const InstallArgsError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Each password from its variable, or from stdin in the documented order; what each line of
// input was asked for and which password it became.
TEST(InstallArgs, PasswordsComeFromTheirVariablesOrStdinInOrder) {
    const std::map<std::string, std::string> environment = {{"SYS", "s3cret"}, {"EMPTY", ""}, {"PW1", "one"}};
    struct Case {
        Args args;
        std::vector<std::string> input;  // stdin's lines
        std::string prompts;             // asked for, in order
        std::string passwords;           // system, master, built-in, users; or the error
    };
    const Case cases[] = {
        {{"r", "--user", "A:a:S", "--user", "B:b:O"},
         {"sys", "", "bi", "pa", "pb"},
         "System password;Master password (empty for none);Password of the built-in IDs;"
         "Password of user a;Password of user b;",
         "sys||bi|pa|pb"},
        {{"r", "--system-password-env", "SYS", "--master-password-env", "EMPTY", "--user", "A:a:S",
          "--user-password-env", "PW1", "--user", "B:b:O"},
         {"bi", "pb"},
         "Password of the built-in IDs;Password of user b;",
         "s3cret||bi|one|pb"},
        // Input that ends early leaves the installation's own passwords empty...
        {{"r"}, {"sys"}, "System password;Master password (empty for none);Password of the built-in IDs;",
         "sys||"},
        // ...but never a user's.
        {{"r", "--user", "A:a:S"}, {"s", "m", "b"},
         "System password;Master password (empty for none);Password of the built-in IDs;Password of user a;",
         "error: Password of user a: no line left on standard input"},
        {{"r", "--builtin-password-env", "NOT_SET"}, {"s", "m"},
         "System password;Master password (empty for none);",
         "error: the environment variable NOT_SET is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        InstallArgs args = ParseInstallArgs(c.args);
        std::size_t next = 0;
        std::string prompts;
        const auto env = [&](const std::string& var) -> const char* {
            const auto it = environment.find(var);
            return it == environment.end() ? nullptr : it->second.c_str();
        };
        const auto readLine = [&](const std::string& prompt) -> std::optional<std::string> {
            prompts += prompt + ";";
            if (next >= c.input.size()) return std::nullopt;
            return c.input[next++];
        };
        std::string got;
        try {
            ReadInstallPasswords(args, env, readLine);
            const InstallOptions& o = args.options;
            got = o.systemPassword + "|" + o.masterPassword + "|" + o.builtInPassword;
            for (const InstallOptions::User& u : o.users) got += "|" + u.password;
        } catch (const InstallArgsError& e) {
            got = std::string("error: ") + e.what();
        }
        EXPECT_EQ(got, c.passwords);
        EXPECT_EQ(prompts, c.prompts);
    }
}

}  // namespace
}  // namespace corvanel::test
