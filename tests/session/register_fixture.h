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

// Company n stands at row 8 + n, user u in column 7 + u, as the register keeps them.
inline void WriteRegister(const std::string& path, const std::vector<RegisterCompany>& companies,
                          const std::vector<RegisterUser>& users) {
    WithBook(path, [&](Book& b) {
        b.SetCellNumber(1, 4, 2, static_cast<double>(companies.size()));
        for (size_t i = 0; i < companies.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            b.SetCellText(1, 8 + n, 1, "Company " + std::to_string(n));
            b.SetCellText(1, 8 + n, 2, companies[i].name);
            b.SetCellText(1, 8 + n, 3, "co" + std::to_string(n) + "\\");
            b.SetCellText(1, 8 + n, 4, companies[i].active);
            b.SetCellNumber(1, 8 + n, 5, n);
        }
        for (size_t u = 0; u < users.size(); ++u) {
            const int col = 8 + static_cast<int>(u);
            const RegisterUser& user = users[u];
            b.SetCellText(1, 1, col, user.name);
            b.SetCellText(1, 6, col, user.id);
            if (!user.password.empty()) b.SetCellText(1, 7, col, user.password);
            if (!user.level.empty()) b.SetCellText(1, 8, col, user.level);
            for (const auto& [n, letter] : user.letters) b.SetCellText(1, 8 + n, col, letter);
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
    UserOnDisk u{b.CellText(1, 1, col), b.CellText(1, 6, col), b.CellText(1, 7, col),
                 b.CellText(1, 8, col), {}};
    for (int n = 1; n <= 4; ++n) u.letters.push_back(b.CellText(1, 8 + n, col));
    return u;
}

inline std::ostream& operator<<(std::ostream& os, const UserOnDisk& u) {
    os << "{" << u.name << ", " << u.id << ", " << u.password
       << ", " << u.level << ", [";
    for (const std::string& l : u.letters) os << "\"" << l << "\"";
    return os << "]}";
}

}  // namespace corvanel::test
