#pragma once
// macons.vts: the company's consolidation workbook. Sheet 1 the consolidated image of a
// site's data sheet, sheets 2-21 one per site row, sheet 22 the consolidation headings,
// laid out as mahead.vts sheet 1 (its lists and heading blocks, named in mahead.h).
#include "workbooks/cell.h"
#include "workbooks/mahead.h"

namespace corvanel::macons {

using workbooks::Cell;

inline constexpr int kConsolidated = 1, kHeadings = 22;
inline constexpr int kSites = 20;
inline constexpr int SiteSheet(int n) { return 1 + n; }  // site row n (1-20): sheets 2-21

// Sheet 1 A1:BH6100: the consolidated image of a data workbook's sheet 1 (madata.h), same
// rows and columns; a build pastes each site's image into the site's sheet.
inline constexpr int kImageLastRow = 6100, kImageLastCol = 60;  // BH6100

// How each cell of the image comes from the sites' cells: a rule of the template, kept on
// sheet 1 outside the image. Column BJ of rows 1-6100 holds the row's kind, row 6101 of
// columns A-BH the column's; a column's kind rules over its row's. Empty: the sites'
// numbers added up. "I": an identity, the same for every site (codes, captions, days of the
// calendar): the first site's value. "R": a ratio (a share, a rate): the mean of the
// sites' numbers.
inline constexpr int kRuleCol = 62;     // BJ
inline constexpr int kRuleRow = 6101;
inline constexpr const char* kIdentity = "I";
inline constexpr const char* kRatio = "R";
inline constexpr Cell RowRule(int row) { return {kConsolidated, row, kRuleCol}; }
inline constexpr Cell ColumnRule(int col) { return {kConsolidated, kRuleRow, col}; }

// Sheet 1: the SH lines of the headings (mahead.vts sheet 3 A:C) in AA:AC, SH line n at
// row n up to mahead::kLastShRow.
inline constexpr int kShTextCol = 27, kShLastCol = 29;  // AA, AC
inline constexpr Cell ShText(int n) { return {kConsolidated, n, kShTextCol}; }
inline constexpr Cell ShCode(int n) { return {kConsolidated, n, kShLastCol}; }  // AC
inline constexpr Cell ShCell(int n, int col) { return {kConsolidated, n, col}; }

// Sheet 22: the lists G4:R34 as on mahead.vts, with the 25 consolidated reports (21
// departments and 4 summaries) in the department list; only departments 1-21 carry a
// consolidate flag in H. The heading blocks keep the ordinary 90-row spacing.
inline constexpr mahead::Lists ListTable{{kHeadings, mahead::kListHeadRow}};
inline constexpr int kReports = 25;
inline constexpr int kFlaggedDepartments = mahead::kDepartments;
inline constexpr Cell HeadingCell(int row, int col) { return {kHeadings, row, col}; }

}  // namespace corvanel::macons
