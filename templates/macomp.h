#pragma once
// The company register macomp.vts as an installation provides it, and where its cells are.
namespace corvanel {
class Book;

namespace templates {

// Sheet 1: the register with no company and no user, its lookup formulas and labels.
void BuildMacomp(Book& book);

// Cells of sheet 1 (row, column).
namespace macomp {
constexpr int kSheet = 1;
constexpr int kFirstCompanyRow = 9;    // company n at row 8 + n
constexpr int kFirstUserCol = 8;       // user u in column 7 + u (H)
constexpr int kBuiltInCol = 4;         // D: the built-in IDs' column
constexpr int kUserNameRow = 1, kUserIdRow = 6, kUserPasswordRow = 7, kUserLevelRow = 8;
// Installation settings. They sit in rows 2 to 5, which deleting a user never shifts
// (it shifts row 1 and rows 6 to 100 of every column to the right of the user).
constexpr int kSystemCol = 50;         // AX
constexpr int kLastSystemLogonRow = 2; // AX2
constexpr int kTodayRow = 3;           // AX3
constexpr int kSystemPasswordRow = 4;  // AX4
constexpr int kMasterPasswordRow = 5;  // AX5
constexpr int kSupportPhoneRow = 2, kSupportPhoneCol = 52;  // AZ2
}  // namespace macomp

}  // namespace templates
}  // namespace corvanel
