#pragma once
// A root folder holding only the company register as the installation builds it, with
// companies and users written into it as company creation and the users window leave them.
// The windows under test read no other workbook, and the register alone builds quickly.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/scripted_dialogs.h"
#include "support/test_root.h"
#include "templates/macomp.h"
#include "workbooks/macomp.h"

namespace corvanel::test {

class RegisterRootTest : public ::testing::Test {
protected:
    RegisterRootTest() {
        ResetSession();
        Session().RootFolder = dir.path().toStdString() + "/";
        Book book;
        templates::BuildMacomp(book);
        book.WriteFile(Register(), FileType::Workbook);
    }
    std::string Register() const { return Session().RootFolder + "macomp.vts"; }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
};

struct RegisterCompany {
    std::string name;
    std::string active;  // "Y" or "N"
};

struct RegisterUser {
    std::string name, id, password, level;
    std::map<int, std::string> letters;  // company number -> "F", "R" or "N"
};

// Company n and user u where the register keeps them.
inline void WriteRegister(const std::string& path, const std::vector<RegisterCompany>& companies,
                          const std::vector<RegisterUser>& users) {
    using macomp::CompanyTable;
    WithBook(path, [&](Book& b) {
        SetCellNumber(b, macomp::CompanyRows, static_cast<double>(companies.size()));
        for (size_t i = 0; i < companies.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            SetCellText(b, CompanyTable.Label(n), "Company " + std::to_string(n));
            SetCellText(b, CompanyTable.Name(n), companies[i].name);
            SetCellText(b, CompanyTable.Folder(n), "co" + std::to_string(n) + "\\");
            SetCellText(b, CompanyTable.Active(n), companies[i].active);
            SetCellNumber(b, CompanyTable.Number(n), n);
        }
        for (size_t u = 0; u < users.size(); ++u) {
            const int col = macomp::UserColumn(static_cast<int>(u) + 1);
            const RegisterUser& user = users[u];
            SetCellText(b, macomp::UserName(col), user.name);
            SetCellText(b, macomp::UserId(col), user.id);
            if (!user.password.empty()) SetCellText(b, macomp::UserPassword(col), user.password);
            if (!user.level.empty()) SetCellText(b, macomp::UserLevel(col), user.level);
            for (const auto& [n, letter] : user.letters) SetCellText(b, CompanyTable.At(n, col), letter);
        }
        b.Recalc();
    });
}

// A user column of the register on disk, rows 1 and 6 to 12.
struct UserOnDisk {
    std::string name, id, password, level;
    std::vector<std::string> letters;  // companies 1 to 4
    bool operator==(const UserOnDisk&) const = default;
};

inline UserOnDisk ReadUser(const std::string& path, int col) {
    Book b;
    b.ReadFile(path);
    UserOnDisk u{CellText(b, macomp::UserName(col)), CellText(b, macomp::UserId(col)),
                 CellText(b, macomp::UserPassword(col)), CellText(b, macomp::UserLevel(col)), {}};
    for (int n = 1; n <= 4; ++n) u.letters.push_back(CellText(b, macomp::CompanyTable.At(n, col)));
    return u;
}

inline std::ostream& operator<<(std::ostream& os, const UserOnDisk& u) {
    os << "{" << u.name << ", " << u.id << ", " << u.password
       << ", " << u.level << ", [";
    for (const std::string& l : u.letters) os << "\"" << l << "\"";
    return os << "]}";
}

}  // namespace corvanel::test
