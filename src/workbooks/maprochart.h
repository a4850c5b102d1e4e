#pragma once
// maprochart.vts: the profile chart workbook, a template in the root folder that every
// build of a chart profile's data fills and saves in the run's own folder. Sheet 1 ("Chart Data") carries the
// chart: the profile's name in B3, the range text the chart plots in B4 (the template's),
// the month headings in B9:M9 and line i (1-10) in row 9 + i: its axis label in A, the
// template's figures in B:M, its data code in P and its reverse-sign flag in Q. Sheet i + 1
// (2-11) is line i's range sheet: the first range's history rows in A:P, the second's in
// AA:AP (rows = MA codes), the operator in Z2, the months of figures in Z3. Sheet 12 is the
// template's own.
#include "workbooks/cell.h"

namespace corvanel::maprochart {

using workbooks::Cell;

inline constexpr int kChartSheet = 1;
inline constexpr const char* kChartSheetName = "Chart Data";
inline constexpr int kLines = 10;
inline constexpr int kSheetCount = 12;

inline constexpr Cell ChartCaption{kChartSheet, 3, 2};  // B3: the profile's name
inline constexpr Cell ChartRange{kChartSheet, 4, 2};    // B4: the range the chart plots

// B9:M9: month m's heading.
inline constexpr int kHeadingRow = 9;
inline constexpr Cell MonthHeading(int m) { return {kChartSheet, kHeadingRow, 1 + m}; }
// Line i (1-10) in row 9 + i.
inline constexpr int LineRow(int i) { return kHeadingRow + i; }
inline constexpr Cell LineLabel(int i) { return {kChartSheet, LineRow(i), 1}; }       // A
inline constexpr Cell LineFigure(int i, int m) { return {kChartSheet, LineRow(i), 1 + m}; }  // B:M
inline constexpr Cell LineDataCode(int i) { return {kChartSheet, LineRow(i), 16}; }   // P
inline constexpr Cell LineReverse(int i) { return {kChartSheet, LineRow(i), 17}; }    // Q
// Data codes of column P: the figure to date (2), the month's figure (3), a budget's month
// amounts added up (4) and as they stand (5). A history line's month figure is the movement
// of its year-to-date figures, an "M" line's month amount or a balance as it stands; its
// figure to date the year-to-date figure, the "M" amounts added up or the balance.
inline constexpr int kCodeCumulative = 2, kCodeMonthly = 3, kCodeBudgetCumulative = 4,
                     kCodeBudgetMonthly = 5;

// The block the chart plots (the range text in B4): month headings down column S, line i's
// label in row 9 and its figures below it in column S + i. A line without a label is not
// charted.
inline constexpr int kPlotRow = 9, kPlotCol = 19;  // S9

// Line i's range sheet, named "Line" and i: the history rows of its ranges, its operator in
// Z2 and in Z3 the number of months it has figures for (a current year's: the months up to
// its company's current period; later months are no data, not a fall to zero).
inline constexpr int RangeSheet(int i) { return i + 1; }
inline constexpr int kFirstRangeCol = 1, kSecondRangeCol = 27;  // A, AA: 16 columns each
inline constexpr int kRangeCols = 16;
inline constexpr Cell Operator(int i) { return {RangeSheet(i), 2, 26}; }    // Z2
inline constexpr Cell LineMonths(int i) { return {RangeSheet(i), 3, 26}; }  // Z3
// The template's work block on each range sheet, month m in column BE + m - 1 (BE:BP),
// outside the block a build clears: for each range (1 in rows 1-3, 2 in rows 4-6) the sums
// of its year-to-date lines, of its balance-sheet lines (MA codes 2285-2403, balances) and of
// its "M" lines (month amounts); then the two ranges joined by the operator as the month's
// figure (row 7), the figure to date (row 8) and as the months stand, for a budget (row 9).
inline constexpr int kWorkFirstCol = 57;  // BE
inline constexpr int kWorkMonthRow = 7, kWorkToDateRow = 8, kWorkAsStoredRow = 9;
// A5:AX3500 of each range sheet is emptied by every build.
inline constexpr int kClearRow1 = 5, kClearRow2 = 3500, kClearCol2 = 50;

}  // namespace corvanel::maprochart
