#pragma once
// mafiles.vts: the file catalogue of the installation, sheet 1 only: the installed
// revision, a pending action, and the workbook lists that file maintenance checks.
#include "workbooks/cell.h"

namespace corvanel::mafiles {

using workbooks::Cell;

inline constexpr int kSheet = 1;

inline constexpr Cell Revision{kSheet, 2, 2};       // B2
inline constexpr Cell RevisionDate{kSheet, 2, 3};   // C2
inline constexpr Cell PendingAction{kSheet, 2, 4};  // D2

// The one revision step of the upgrade program, and the release that asks for it by the
// pending action "Upgrade".
inline constexpr const char kUpgradeFromRevision[] = "3.28";
inline constexpr const char kUpgradeRevision[] = "3.29";
inline constexpr const char kUpgradeRevisionDate[] = "January 2019";
inline constexpr const char kUpgradeAction[] = "Upgrade";

// The lists: A root folder, B company folder, C site folder; row 3 counts the list, its
// names run from row 5 (name i, from 0, at row 5 + i).
inline constexpr int kRootCol = 1, kCompanyCol = 2, kSiteCol = 3;
inline constexpr int kFirstNameRow = 5;
inline constexpr Cell ListCount(int col) { return {kSheet, 3, col}; }
inline constexpr Cell ListName(int col, int i) { return {kSheet, kFirstNameRow + i, col}; }

}  // namespace corvanel::mafiles
