#pragma once
// maplan.vts: the root template that turns the budgeting product's extra schedule figures
// (pelextra.vts) into last year's schedule months. Sheets 2-8 each receive one block of
// pelextra.vts (AJ1:AU152 of the same sheet); sheet 1 gives the twelve months of SH lines
// 1715-2969 (schedule sections 58-99) in AH:AS by its formulas. Read only, never saved.
#include "workbooks/cell.h"

namespace corvanel::maplan {

using workbooks::Cell;

inline constexpr int kResultSheet = 1;
inline constexpr int kFirstBlockSheet = 2, kLastBlockSheet = 8;
inline constexpr int kSheetCount = kLastBlockSheet;

// The block each input sheet receives: rows 1-152, AJ:AU (month m in column 35 + m). Rows
// 1 and 2 are the product's headings; six schedule sections of 25 lines follow, section k
// (0-5) of sheet s in rows 3 + 25k to 27 + 25k.
inline constexpr int kBlockFirstRow = 1, kBlockLastRow = 152;
inline constexpr int kBlockFirstCol = 36, kBlockLastCol = 47;  // AJ, AU
inline constexpr int kBlockFirstLineRow = 3;
inline constexpr int kSectionsPerSheet = 6, kLinesPerSection = 25;
inline constexpr int BlockCol(int m) { return 35 + m; }

// The result on sheet 1: SH rows 1715-2969, AH:AS (month m in column 33 + m).
inline constexpr int kFirstResultRow = 1715, kLastResultRow = 2969;
inline constexpr int kResultFirstCol = 34, kResultLastCol = 45;  // AH, AS
inline constexpr int ResultCol(int m) { return 33 + m; }
inline constexpr int kFirstSection = 58;  // its first line is SH row 1715

// Input sheet s, section k (0-5), line j (1-25): the SH row it feeds and its block row.
inline constexpr int SectionOf(int s, int k) { return kFirstSection + kSectionsPerSheet * (s - kFirstBlockSheet) + k; }
inline constexpr int ShRowOf(int s, int k, int j) { return 30 * SectionOf(s, k) - 26 + j; }
inline constexpr int BlockRowOf(int k, int j) { return kBlockFirstLineRow + kLinesPerSection * k + j - 1; }
inline constexpr Cell BlockCell(int s, int k, int j, int m) { return {s, BlockRowOf(k, j), BlockCol(m)}; }
inline constexpr Cell ResultCell(int shRow, int m) { return {kResultSheet, shRow, ResultCol(m)}; }

}  // namespace corvanel::maplan
