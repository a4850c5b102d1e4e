// The register's lookup formulas, exercised the way the windows use them: write the input
// cell, recalculate, read what the workbook computes, in stored order, after an in-memory
// sort by name, and after the users window has deleted a user's cells.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/macomp.h"
#include "workbooks/macomp.h"

using namespace corvanel;
namespace mc = corvanel::macomp;

namespace {

// The three users' columns, H-J.
constexpr int kAliceCol = mc::UserColumn(1), kBobCol = mc::UserColumn(2),
              kCarolCol = mc::UserColumn(3);

struct Company {
    const char* name;
    const char* active;
};

// Numbers 1..5; number order differs from name order, one name is lower case, and one
// would find "beta trucks" if its "?" were taken as a wildcard.
const std::vector<Company> kCompanies = {{"Zeta Motors", "Y"},
                                         {"Alpha Cars", "Y"},
                                         {"Marsh Garage", "N"},
                                         {"beta trucks", "Y"},
                                         {"?eta trucks", "Y"}};

struct User {
    const char* name;
    const char* id;
};
const std::vector<User> kUsers = {
    {"Alice Archer", "alice"}, {"Bob Brown", "bob"}, {"Carol Cole", "carol"}};

// A register as company creation and the users window leave it.
void FillRegister(Book& book) {
    templates::BuildMacomp(book);
    for (std::size_t i = 0; i < kCompanies.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        SetCellText(book, mc::CompanyTable.Label(n), "Company " + std::to_string(n));
        SetCellText(book, mc::CompanyTable.Name(n), kCompanies[i].name);
        SetCellText(book, mc::CompanyTable.Folder(n), "co" + std::to_string(n) + "\\");
        SetCellText(book, mc::CompanyTable.Active(n), kCompanies[i].active);
        SetCellNumber(book, mc::CompanyTable.Number(n), n);
    }
    SetCellNumber(book, mc::CompanyRows, static_cast<double>(kCompanies.size()));
    for (std::size_t u = 0; u < kUsers.size(); ++u) {
        const int col = mc::kFirstUserCol + static_cast<int>(u);
        SetCellText(book, mc::UserName(col), kUsers[u].name);
        SetCellText(book, mc::UserId(col), kUsers[u].id);
        SetCellText(book, mc::UserPassword(col), "pw");
        SetCellText(book, mc::UserLevel(col), "O");
        for (std::size_t n = 1; n <= kCompanies.size(); ++n)
            SetCellText(book, mc::CompanyTable.At(static_cast<int>(n), col), "F");
    }
    book.Recalc();
}

void SortByName(Book& book) {
    book.SetActiveSheet(mc::kSheet);
    book.SortRange(mc::kFirstCompanyRow, mc::kColName,
                   mc::CompanyTable.Row(static_cast<int>(kCompanies.size())), mc::kColNumber, true,
                   {{1, true}});
}

// What the users window does: row 1 and rows 6 to 100 of the column go, the columns to its
// right move one left.
void DeleteUserCells(Book& book, int col) {
    book.SetActiveSheet(mc::kSheet);
    book.DeleteRange(mc::kUserNameRow, col, mc::kUserNameRow, col, ShiftDirection::Left);
    book.DeleteRange(mc::kUserIdRow, col, mc::kUserBlockLastRow, col, ShiftDirection::Left);
}

}  // namespace

TEST(Macomp, CompanyLookupInStoredAndNameOrder) {
    struct Case {
        bool sorted;
        const char* name;
        const char* folder;  // E4
        const char* number;  // E5
        const char* row;     // E6: where the name stands now
    };
    const Case cases[] = {
        {false, "Zeta Motors", "co1\\", "1", "9"},
        {false, "Alpha Cars", "co2\\", "2", "10"},
        {false, "Marsh Garage", "co3\\", "3", "11"},  // deleted companies are still found
        {false, "beta trucks", "co4\\", "4", "12"},
        {false, "?eta trucks", "co5\\", "5", "13"},
        {false, "BETA TRUCKS", "co4\\", "4", "12"},   // names match case-insensitively
        {true, "?eta trucks", "co5\\", "5", "9"},
        {true, "Alpha Cars", "co2\\", "2", "10"},
        {true, "beta trucks", "co4\\", "4", "11"},
        {true, "Marsh Garage", "co3\\", "3", "12"},
        {true, "Zeta Motors", "co1\\", "1", "13"},
        {false, "*", "", "", ""},                      // wildcards match only themselves
        {false, "Alpha*", "", "", ""},
        {false, "Nobody Ltd", "", "", ""},
        {true, "Nobody Ltd", "", "", ""},
        {false, "", "", "", ""},
        {true, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sorted ? "sorted: " : "stored: ") + c.name);
        Book book;
        FillRegister(book);
        if (c.sorted) SortByName(book);
        SetCellText(book, mc::FindCompany, c.name);
        book.Recalc();
        EXPECT_EQ(CellText(book, mc::FoundFolder), c.folder);
        EXPECT_EQ(CellText(book, mc::FoundNumber), c.number);
        EXPECT_EQ(CellText(book, mc::FoundRow), c.row);
    }
}

TEST(Macomp, CompanyLookupFollowsANewNameWithoutRecalc) {
    // The window reads the lookup right after writing E3.
    Book book;
    FillRegister(book);
    SetCellText(book, mc::FindCompany, "Alpha Cars");
    EXPECT_EQ(CellText(book, mc::FoundNumber), "2");
    SetCellText(book, mc::FindCompany, "beta trucks");
    EXPECT_EQ(CellText(book, mc::FoundNumber), "4");
    EXPECT_EQ(CellText(book, mc::FoundFolder), "co4\\");
}

TEST(Macomp, UserLookupBeforeAndAfterDeletingAUser) {
    struct Case {
        int deletedCol;      // 0: no user deleted
        const char* id;
        const char* found;   // H3
        const char* column;  // H4
        int users;           // H5
    };
    const Case cases[] = {
        {0, "alice", "alice", "8", 3},
        {0, "bob", "bob", "9", 3},
        {0, "carol", "carol", "10", 3},
        {0, "dave", "", "", 3},
        {0, "", "", "", 3},
        {0, "b*", "", "", 3},
        {0, "?ob", "", "", 3},
        {kBobCol, "alice", "alice", "8", 2},  // a middle user goes
        {kBobCol, "bob", "", "", 2},
        {kBobCol, "carol", "carol", "9", 2},
        {kAliceCol, "bob", "bob", "8", 2},    // the first user goes
        {kAliceCol, "carol", "carol", "9", 2},
        {kAliceCol, "alice", "", "", 2},
        {kCarolCol, "bob", "bob", "9", 2},    // the last user goes
        {kCarolCol, "carol", "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("deleted column " + std::to_string(c.deletedCol) + ", id " + c.id);
        Book book;
        FillRegister(book);
        if (c.deletedCol) DeleteUserCells(book, c.deletedCol);
        SetCellText(book, mc::FindUserId, c.id);
        book.Recalc();
        EXPECT_EQ(CellText(book, mc::FoundUserId), c.found);
        EXPECT_EQ(CellText(book, mc::FoundUserColumn), c.column);
        EXPECT_EQ(CellNumber(book, mc::UserCount), c.users);
    }
}

TEST(Macomp, DeletingAUserLeavesTheInstallationCellsInPlace) {
    Book book;
    FillRegister(book);
    SetCellNumber(book, mc::LastSystemLogon, 46000);
    SetCellText(book, mc::SystemPassword, "system-cell");
    SetCellText(book, mc::MasterPassword, "master-cell");
    SetCellText(book, mc::SupportPhone, "0100 555 0199");
    SetCellText(book, mc::BuiltInPassword, "builtin-cell");
    DeleteUserCells(book, kBobCol);
    book.Recalc();
    EXPECT_EQ(CellNumber(book, mc::LastSystemLogon), 46000);
    EXPECT_EQ(CellText(book, mc::SystemPassword), "system-cell");
    EXPECT_EQ(CellText(book, mc::MasterPassword), "master-cell");
    EXPECT_EQ(CellText(book, mc::SupportPhone), "0100 555 0199");
    EXPECT_EQ(CellText(book, mc::BuiltInPassword), "builtin-cell");
    EXPECT_EQ(CellFormula(book, mc::Today), "TODAY()");
    // The access letters of the user who moved left came along.
    EXPECT_EQ(CellText(book, mc::UserId(kBobCol)), "carol");
    EXPECT_EQ(CellText(book, mc::CompanyTable.At(4, kBobCol)), "F");
}

TEST(Macomp, ActiveCompanyCount) {
    Book empty;
    templates::BuildMacomp(empty);
    empty.Recalc();
    EXPECT_EQ(CellText(empty, mc::ActiveCompanies), "0");

    Book book;
    FillRegister(book);
    EXPECT_EQ(CellNumber(book, mc::ActiveCompanies), 4);
    SortByName(book);
    book.Recalc();
    EXPECT_EQ(CellNumber(book, mc::ActiveCompanies), 4);
    SetCellText(book, mc::CompanyTable.Active(1), "N");  // a company is deleted
    EXPECT_EQ(CellNumber(book, mc::ActiveCompanies), 3);
}

TEST(Macomp, TodayIsTodaysDateNumber) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    const sys_days today{year{local.tm_year + 1900} / month(local.tm_mon + 1) / day(local.tm_mday)};
    const int serial = (today - sys_days{1899y / December / 30}).count();

    Book book;
    templates::BuildMacomp(book);
    book.Recalc();
    EXPECT_EQ(CellNumber(book, mc::Today), serial);
}

TEST(Macomp, CellsTheProgramWritesStartEmpty) {
    Book book;
    templates::BuildMacomp(book);
    book.Recalc();
    struct Named {
        const char* name;
        workbooks::Cell cell;
    };
    const Named cells[] = {
        {"E2", mc::LastUserId},
        {"B3", mc::RevisionNumber},
        {"C3", mc::RevisionDate},
        {"E3", mc::FindCompany},
        {"H2", mc::FindUserId},
        {"D7", mc::BuiltInPassword},
        {"AX2", mc::LastSystemLogon},
        {"AX4", mc::SystemPassword},
        {"AX5", mc::MasterPassword},
        {"AZ2", mc::SupportPhone},
        {"H1", mc::UserName(kAliceCol)},
        {"H6", mc::UserId(kAliceCol)},
        {"H7", mc::UserPassword(kAliceCol)},
        {"H8", mc::UserLevel(kAliceCol)},
        {"A9", mc::CompanyTable.Label(1)},
        {"B9", mc::CompanyTable.Name(1)},
    };
    for (const Named& c : cells) EXPECT_TRUE(CellIsEmpty(book, c.cell)) << c.name;
    EXPECT_EQ(CellEntry(book, mc::CompanyRows), "0");  // B4: no company yet
    // The lookups answer "" rather than an error on an empty register.
    EXPECT_EQ(CellText(book, mc::FoundUserId), "");
    EXPECT_EQ(CellText(book, mc::FoundUserColumn), "");
    EXPECT_EQ(CellText(book, mc::UserCount), "0");
    for (workbooks::Cell c : {mc::FoundFolder, mc::FoundNumber, mc::FoundRow})
        EXPECT_EQ(CellText(book, c), "");
}
