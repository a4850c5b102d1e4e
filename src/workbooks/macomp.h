#pragma once
// macomp.vts: the company register of the installation, sheet 1 only. Companies in rows
// from 9, users in columns from H, installation settings in AX and AZ.
#include "workbooks/cell.h"

namespace corvanel::macomp {

using workbooks::Cell;
using workbooks::Table;

inline constexpr int kSheet = 1;
inline constexpr int kLastCol = 256;   // IV

// Register totals and the data revision.
inline constexpr Cell RevisionCaption{kSheet, 3, 1};  // A3: "Data revision"
inline constexpr Cell RevisionNumber{kSheet, 3, 2};   // B3: copied in by company selection
inline constexpr Cell RevisionDate{kSheet, 3, 3};     // C3
inline constexpr Cell CompanyRows{kSheet, 4, 2};      // B4: companies created
inline constexpr Cell ActiveCompanies{kSheet, 6, 2};  // B6

// Company lookup: a name in E3 gives its folder E4, number E5 and row E6.
inline constexpr Cell LastUserId{kSheet, 2, 5};       // E2: the last ID typed at logon
inline constexpr Cell FindCompany{kSheet, 3, 5};      // E3
inline constexpr Cell FoundFolder{kSheet, 4, 5};      // E4
inline constexpr Cell FoundNumber{kSheet, 5, 5};      // E5
inline constexpr Cell FoundRow{kSheet, 6, 5};         // E6

// Companies: company n at row 8 + n (header row 8).
struct Companies : Table {
    constexpr Cell Label(int n) const { return At(n, 1); }   // A: "Company n"
    constexpr Cell Name(int n) const { return At(n, 2); }    // B
    constexpr Cell Folder(int n) const { return At(n, 3); }  // C
    constexpr Cell Active(int n) const { return At(n, 4); }  // D: "Y"/"N"
    constexpr Cell Number(int n) const { return At(n, 5); }  // E
};
inline constexpr Companies CompanyTable{{kSheet, 8}};
inline constexpr int kFirstCompanyRow = 9;    // company n at row 8 + n
inline constexpr int kColName = 2, kColFolder = 3, kColActive = 4, kColNumber = 5;

// User lookup: an ID in H2 gives H3 the ID found, H4 its column; H5 counts the users.
inline constexpr Cell FindUserId{kSheet, 2, 8};       // H2
inline constexpr Cell FoundUserId{kSheet, 3, 8};      // H3
inline constexpr Cell FoundUserColumn{kSheet, 4, 8};  // H4
inline constexpr Cell UserCount{kSheet, 5, 8};        // H5

// Users: user u in column 7 + u (H), rows 1 and 6-8; each company row holds the user's
// access in the user's column. Column D holds the built-in IDs' password in D7.
inline constexpr int kFirstUserCol = 8;       // H
inline constexpr int kBuiltInCol = 4;         // D
// The built-in IDs: the first logs on as system, the second as supervisor; the session
// holds either as kBuiltInUserId.
inline constexpr const char* kBuiltInUserId = "kvx";
inline constexpr const char* kBuiltInSupervisorId = "kvy";
inline constexpr int kUserNameRow = 1, kUserIdRow = 6, kUserPasswordRow = 7, kUserLevelRow = 8;
inline constexpr int kUserBlockLastRow = 100;  // a user's block: row 1 and rows 6 to 100
inline constexpr int UserColumn(int u) { return 7 + u; }
inline constexpr Cell UserName(int col) { return {kSheet, kUserNameRow, col}; }
inline constexpr Cell UserId(int col) { return {kSheet, kUserIdRow, col}; }
inline constexpr Cell UserPassword(int col) { return {kSheet, kUserPasswordRow, col}; }
inline constexpr Cell UserLevel(int col) { return {kSheet, kUserLevelRow, col}; }
inline constexpr Cell BuiltInPassword{kSheet, kUserPasswordRow, kBuiltInCol};  // D7

// Installation settings. They sit in rows 2 to 5, which deleting a user never shifts
// (it shifts row 1 and rows 6 to 100 of every column to the right of the user).
inline constexpr int kSystemCol = 50;          // AX
inline constexpr int kLastSystemLogonRow = 2;  // AX2
inline constexpr int kTodayRow = 3;            // AX3
inline constexpr int kSystemPasswordRow = 4;   // AX4
inline constexpr int kMasterPasswordRow = 5;   // AX5
inline constexpr int kSupportPhoneRow = 2, kSupportPhoneCol = 52;  // AZ2
inline constexpr Cell LastSystemLogon{kSheet, kLastSystemLogonRow, kSystemCol};  // AX2
inline constexpr Cell Today{kSheet, kTodayRow, kSystemCol};                      // AX3
inline constexpr Cell SystemPassword{kSheet, kSystemPasswordRow, kSystemCol};    // AX4
inline constexpr Cell MasterPassword{kSheet, kMasterPasswordRow, kSystemCol};    // AX5
inline constexpr Cell SupportPhone{kSheet, kSupportPhoneRow, kSupportPhoneCol};  // AZ2

}  // namespace corvanel::macomp
