#include "templates/install.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/book.h"
#include "platform/passwords.h"
#include "templates/macomp.h"
#include "templates/mafiles.h"
#include "workbooks/macomp.h"
#include "templates/templates.h"

namespace corvanel {

namespace {

namespace fs = std::filesystem;
namespace mc = macomp;

constexpr std::string_view kRegisterName = "macomp.vts";
constexpr int kMaxUsers = 256 - mc::kFirstUserCol + 1;  // columns H to IV

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The users as they will be stored: IDs in lower case (logon lower-cases what is typed),
// levels in upper case. Refuses what logon could never accept.
std::vector<InstallOptions::User> CheckedUsers(const std::vector<InstallOptions::User>& users) {
    if (static_cast<int>(users.size()) > kMaxUsers)
        throw InstallError("Too many users: the register holds at most " +
                           std::to_string(kMaxUsers));
    std::vector<InstallOptions::User> out;
    std::set<std::string> ids;
    for (const InstallOptions::User& given : users) {
        InstallOptions::User u = given;
        u.id = Lower(u.id);
        u.level = Upper(u.level);
        if (u.id.empty()) throw InstallError("A user needs a user ID");
        const std::string who = "User \"" + u.id + "\"";
        if (u.name.empty()) throw InstallError(who + " needs a name");
        // Logon takes these two IDs as the built-in ones before it looks at the register.
        if (u.id == "kvx" || u.id == "kvy")
            throw InstallError(who + ": this ID is reserved for the built-in logons");
        if (!ids.insert(u.id).second) throw InstallError(who + " is given more than once");
        if (u.level != "S" && u.level != "O")
            throw InstallError(who + ": the level must be S (supervisor) or O (operator)");
        if (u.password.empty()) throw InstallError(who + " needs a password");
        out.push_back(std::move(u));
    }
    return out;
}

// Empty stays empty (no password); anything else only ever as its salted hash.
std::string Hashed(const std::string& password) {
    return password.empty() ? std::string() : HashPassword(password);
}

void Provision(Book& book, const InstallOptions& options,
               const std::vector<InstallOptions::User>& users) {
    const int s = mc::kSheet;
    // An empty setting leaves its cell empty: an empty password cell means no password.
    auto put = [&](int row, int col, const std::string& text) {
        if (!text.empty()) book.SetCellText(s, row, col, text);
    };
    // The data start at the revision of the program files installed with them.
    SetCellText(book, mc::RevisionNumber, templates::kRevision);
    SetCellText(book, mc::RevisionDate, templates::kRevisionDate);
    put(mc::kSystemPasswordRow, mc::kSystemCol, Hashed(options.systemPassword));
    put(mc::kMasterPasswordRow, mc::kSystemCol, Hashed(options.masterPassword));
    put(mc::kSupportPhoneRow, mc::kSupportPhoneCol, options.supportPhone);
    put(mc::kUserPasswordRow, mc::kBuiltInCol, Hashed(options.builtInPassword));
    int col = mc::kFirstUserCol;
    for (const InstallOptions::User& u : users) {
        put(mc::kUserNameRow, col, u.name);
        put(mc::kUserIdRow, col, u.id);
        put(mc::kUserPasswordRow, col, HashPassword(u.password));
        put(mc::kUserLevelRow, col, u.level);
        ++col;
    }
    book.Recalc();
}

}  // namespace

void CreateInstallation(const std::string& root, const InstallOptions& options) {
    if (root.empty()) throw InstallError("No installation folder given");
    const std::vector<InstallOptions::User> users = CheckedUsers(options.users);

    const fs::path rootPath(root);
    const fs::path registerPath = rootPath / kRegisterName;
    std::error_code ec;
    if (fs::exists(registerPath, ec) && !options.overwrite)
        throw InstallError(registerPath.string() +
                           " already exists: the folder holds an installation. Its register "
                           "is replaced only when overwriting is asked for.");
    fs::create_directories(rootPath, ec);
    if (ec || !fs::is_directory(rootPath))
        throw InstallError("Cannot create the folder " + root + ": " +
                           (ec ? ec.message() : "a file of that name is in the way"));

    // The register is provisioned first and written last, so that a folder with a
    // macomp.vts is a whole installation.
    Book reg;
    for (const templates::TemplateDef& def : templates::All())
        if (def.fileName == kRegisterName) def.build(reg);
    Provision(reg, options, users);
    for (const templates::TemplateDef& def : templates::All()) {
        if (def.fileName == kRegisterName) continue;
        Book book;
        def.build(book);
        book.WriteFile((rootPath / def.fileName).string(), FileType::Workbook);
    }
    templates::WriteHelpFile(root);
    reg.WriteFile(registerPath.string(), FileType::Workbook);
}

}  // namespace corvanel
