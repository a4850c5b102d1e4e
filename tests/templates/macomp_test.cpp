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

constexpr int S = 1;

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
        const int n = static_cast<int>(i) + 1, row = 8 + n;
        book.SetCellText(S, row, 1, "Company " + std::to_string(n));
        book.SetCellText(S, row, 2, kCompanies[i].name);
        book.SetCellText(S, row, 3, "co" + std::to_string(n) + "\\");
        book.SetCellText(S, row, 4, kCompanies[i].active);
        book.SetCellNumber(S, row, 5, n);
    }
    book.SetCellNumber(S, 4, 2, static_cast<double>(kCompanies.size()));
    for (std::size_t u = 0; u < kUsers.size(); ++u) {
        const int col = mc::kFirstUserCol + static_cast<int>(u);
        book.SetCellText(S, 1, col, kUsers[u].name);
        book.SetCellText(S, 6, col, kUsers[u].id);
        book.SetCellText(S, 7, col, "pw");
        book.SetCellText(S, 8, col, "O");
        for (std::size_t n = 1; n <= kCompanies.size(); ++n)
            book.SetCellText(S, 8 + static_cast<int>(n), col, "F");
    }
    book.Recalc();
}

void SortByName(Book& book) {
    book.SetActiveSheet(S);
    book.SortRange(9, 2, 8 + static_cast<int>(kCompanies.size()), 5, true, {{1, true}});
}

// What the users window does: row 1 and rows 6 to 100 of the column go, the columns to its
// right move one left.
void DeleteUserCells(Book& book, int col) {
    book.SetActiveSheet(S);
    book.DeleteRange(1, col, 1, col, ShiftDirection::Left);
    book.DeleteRange(6, col, 100, col, ShiftDirection::Left);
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
        book.SetCellText(S, 3, 5, c.name);
        book.Recalc();
        EXPECT_EQ(book.CellText(S, 4, 5), c.folder);
        EXPECT_EQ(book.CellText(S, 5, 5), c.number);
        EXPECT_EQ(book.CellText(S, 6, 5), c.row);
    }
}

TEST(Macomp, CompanyLookupFollowsANewNameWithoutRecalc) {
    // The window reads the lookup right after writing E3.
    Book book;
    FillRegister(book);
    book.SetCellText(S, 3, 5, "Alpha Cars");
    EXPECT_EQ(book.CellText(S, 5, 5), "2");
    book.SetCellText(S, 3, 5, "beta trucks");
    EXPECT_EQ(book.CellText(S, 5, 5), "4");
    EXPECT_EQ(book.CellText(S, 4, 5), "co4\\");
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
        {9, "alice", "alice", "8", 2},   // a middle user goes
        {9, "bob", "", "", 2},
        {9, "carol", "carol", "9", 2},
        {8, "bob", "bob", "8", 2},       // the first user goes
        {8, "carol", "carol", "9", 2},
        {8, "alice", "", "", 2},
        {10, "bob", "bob", "9", 2},      // the last user goes
        {10, "carol", "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("deleted column " + std::to_string(c.deletedCol) + ", id " + c.id);
        Book book;
        FillRegister(book);
        if (c.deletedCol) DeleteUserCells(book, c.deletedCol);
        book.SetCellText(S, 2, 8, c.id);
        book.Recalc();
        EXPECT_EQ(book.CellText(S, 3, 8), c.found);
        EXPECT_EQ(book.CellText(S, 4, 8), c.column);
        EXPECT_EQ(book.CellNumber(S, 5, 8), c.users);
    }
}

TEST(Macomp, DeletingAUserLeavesTheInstallationCellsInPlace) {
    Book book;
    FillRegister(book);
    book.SetCellNumber(S, mc::kLastSystemLogonRow, mc::kSystemCol, 46000);
    book.SetCellText(S, mc::kSystemPasswordRow, mc::kSystemCol, "system-cell");
    book.SetCellText(S, mc::kMasterPasswordRow, mc::kSystemCol, "master-cell");
    book.SetCellText(S, mc::kSupportPhoneRow, mc::kSupportPhoneCol, "0100 555 0199");
    book.SetCellText(S, mc::kUserPasswordRow, mc::kBuiltInCol, "builtin-cell");
    DeleteUserCells(book, 9);
    book.Recalc();
    EXPECT_EQ(book.CellNumber(S, mc::kLastSystemLogonRow, mc::kSystemCol), 46000);
    EXPECT_EQ(book.CellText(S, mc::kSystemPasswordRow, mc::kSystemCol), "system-cell");
    EXPECT_EQ(book.CellText(S, mc::kMasterPasswordRow, mc::kSystemCol), "master-cell");
    EXPECT_EQ(book.CellText(S, mc::kSupportPhoneRow, mc::kSupportPhoneCol), "0100 555 0199");
    EXPECT_EQ(book.CellText(S, mc::kUserPasswordRow, mc::kBuiltInCol), "builtin-cell");
    EXPECT_EQ(book.CellFormula(S, mc::kTodayRow, mc::kSystemCol), "TODAY()");
    // The access letters of the user who moved left came along.
    EXPECT_EQ(book.CellText(S, 6, 9), "carol");
    EXPECT_EQ(book.CellText(S, 12, 9), "F");
}

TEST(Macomp, ActiveCompanyCount) {
    Book empty;
    templates::BuildMacomp(empty);
    empty.Recalc();
    EXPECT_EQ(empty.CellText(S, 6, 2), "0");

    Book book;
    FillRegister(book);
    EXPECT_EQ(book.CellNumber(S, 6, 2), 4);
    SortByName(book);
    book.Recalc();
    EXPECT_EQ(book.CellNumber(S, 6, 2), 4);
    book.SetCellText(S, 9, 4, "N");  // a company is deleted
    EXPECT_EQ(book.CellNumber(S, 6, 2), 3);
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
    EXPECT_EQ(book.CellNumber(S, mc::kTodayRow, mc::kSystemCol), serial);
}

TEST(Macomp, CellsTheProgramWritesStartEmpty) {
    Book book;
    templates::BuildMacomp(book);
    book.Recalc();
    struct Cell {
        const char* name;
        int row, col;
    };
    const Cell cells[] = {
        {"E2", 2, 5}, {"B3", 3, 2}, {"C3", 3, 3}, {"E3", 3, 5}, {"H2", 2, 8},
        {"D7", 7, 4}, {"AX2", 2, 50}, {"AX4", 4, 50}, {"AX5", 5, 50}, {"AZ2", 2, 52},
        {"H1", 1, 8}, {"H6", 6, 8}, {"H7", 7, 8}, {"H8", 8, 8}, {"A9", 9, 1}, {"B9", 9, 2},
    };
    for (const Cell& c : cells) EXPECT_TRUE(book.CellIsEmpty(S, c.row, c.col)) << c.name;
    EXPECT_EQ(book.CellEntry(S, 4, 2), "0");  // B4: no company yet
    // The lookups answer "" rather than an error on an empty register.
    EXPECT_EQ(book.CellText(S, 3, 8), "");
    EXPECT_EQ(book.CellText(S, 4, 8), "");
    EXPECT_EQ(book.CellText(S, 5, 8), "0");
    for (int row = 4; row <= 6; ++row) EXPECT_EQ(book.CellText(S, row, 5), "");
}
