#pragma once
// mahist.vts: a site's history. Sheets 1-5 hold the current year, last year, the two years
// before and the budget: line definitions in A3:D3160, the month names of the financial year
// in E1:P1, month m of each MA line (row = MA code, 5-3160) in column 4 + m, the year's
// figure in Q. Sheet 2 also keeps last year's schedule month-ends (SH rows, AH:AS). Sheet 6
// is the month header row alone, sheet 7 scratch room.
#include "workbooks/cell.h"

namespace corvanel::mahist {

using workbooks::Cell;

// Sheets, in the order of the year words.
inline constexpr int kCurrentYear = 1, kLastYear = 2, kPrev1 = 3, kPrev2 = 4, kBudget = 5;
inline constexpr int kMonths = 6;   // the month header row only
inline constexpr int kWork = 7;     // scratch room of two operations
inline constexpr int kSheetCount = 7;
inline constexpr int kLastYearSheet = kBudget;     // sheets 1-5 carry lines and months
inline constexpr int kLastHeaderSheet = kMonths;   // sheets 1-6 carry the month header row

// Row 1 of a year sheet.
inline constexpr int kHeaderRow = 1;
inline constexpr Cell Caption(int sheet) { return {sheet, kHeaderRow, 1}; }  // A1: "CO - SITE"
inline constexpr Cell MonthHeader(int sheet, int m) { return {sheet, kHeaderRow, 4 + m}; }  // E1:P1
inline constexpr Cell YearHeader(int sheet) { return {sheet, kHeaderRow, 17}; }  // Q1: "YEAR"

// Line definitions, rows 3-3160: a copy of the headings' line columns A-D.
inline constexpr int kFirstLineRow = 3;
// Flag "M": the line's months are month amounts, not cumulative.
namespace line {
inline constexpr int Text = 1, SecondText = 2, MaCode = 3, Flag = 4;  // A-D
}
// Any cell of a year sheet: row = MA line (or SH line on sheet 2's schedule columns).
inline constexpr Cell At(int sheet, int row, int col) { return {sheet, row, col}; }

// Months of the MA lines: month m (1-12) of the financial year in column 4 + m, rows 5-3160.
inline constexpr int kFirstRow = 5, kLastMaRow = 3160;
inline constexpr int kFirstMonthCol = 5, kLastMonthCol = 16;  // E, P
inline constexpr int kYearCol = 17;                           // Q: the line's year figure
inline constexpr int MonthCol(int m) { return 4 + m; }
inline constexpr Cell Month(int sheet, int row, int m) { return {sheet, row, 4 + m}; }

// The line blocks: the trial balance in rows 5-2396, its balance-sheet lines 2285-2396; a
// line whose MA code is 2285-2403 holds balances rather than cumulative values.
inline constexpr int kLastTrialBalanceRow = 2396;
inline constexpr int kFirstBalanceRow = 2285, kLastBalanceCode = 2403;
inline constexpr int kBalancingRow = 2384;  // set by the change of year end on sheets 1-4
// Work rows, empty between operations: the change of monthly values' check row (E-Q) and
// the change of year end's total row (E-P, the sum of rows 5-2399).
inline constexpr int kCheckRow = 2398;
inline constexpr int kLastTotalledRow = 2399, kTotalRow = 2400;
// Statistics and personnel lines from row 2401 (title rows 2401-2403).
inline constexpr int kFirstStatisticsRow = 2401;

// Last year's schedule month-ends, sheet 2, SH rows 5-6100: month m in column 33 + m (AH-AS);
// column 33 (m = 0) normally holds nothing.
inline constexpr int kLastShRow = 6100;
inline constexpr int kFirstScheduleMonthCol = 34, kLastScheduleMonthCol = 45;  // AH, AS
inline constexpr int ScheduleMonthCol(int m) { return 33 + m; }

// Work columns of the change of year end, rows 5-3160: the twelve months as movements in
// Y-AJ of sheets 1-4, the budget's shift in AI-AT of sheet 5, which is then emptied from T.
inline constexpr int kMovementFirstCol = 25, kMovementLastCol = 36;          // Y, AJ
inline constexpr int kBudgetWorkFirstCol = 35, kBudgetWorkLastCol = 46;      // AI, AT
inline constexpr int kBudgetClearFirstCol = 20;                              // T
// Sheet 7 after the change of year end: rows 1-3160, columns 1-50 emptied.
inline constexpr int kWorkLastCol = 50;
// Sheet 7 as the work copy of the schedule history: rows 1-3600, months in E-P.
inline constexpr int kWorkScheduleLastRow = 3600;

// Budget rows 120i + 3 (i 1-18: 123, 243, ... 2163), emptied by the budget's import and
// change.
inline constexpr int kBudgetGapRows = 18;
inline constexpr int BudgetGapRow(int i) { return 120 * i + 3; }
// Budget row 2385, a balancing line, emptied by the budget's import from the budgeting product.
inline constexpr int kBudgetBalancingRow = 2385;

}  // namespace corvanel::mahist
