#pragma once
// maprochart.vts: the profile chart workbook, a template in the root folder that every
// build of a chart profile's data rewrites in place. Sheet 1 ("Chart Data") carries the
// chart: the profile's name in B3, the range text the chart plots in B4 (the template's),
// the month headings in B9:M9 and line i (1-10) in row 9 + i: its axis label in A, the
// template's figures in B:M, its data code in P and its reverse-sign flag in Q. Sheet i + 1
// (2-11) is line i's range sheet: the first range's history rows in A:P, the second's in
// AA:AP (rows = MA codes), the operator in Z2. Sheet 12 is the template's own.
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
inline constexpr int kMonthRow = 9;
inline constexpr Cell MonthHeading(int m) { return {kChartSheet, kMonthRow, 1 + m}; }
// Line i (1-10) in row 9 + i.
inline constexpr int LineRow(int i) { return kMonthRow + i; }
inline constexpr Cell LineLabel(int i) { return {kChartSheet, LineRow(i), 1}; }       // A
inline constexpr Cell LineFigure(int i, int m) { return {kChartSheet, LineRow(i), 1 + m}; }  // B:M
inline constexpr Cell LineDataCode(int i) { return {kChartSheet, LineRow(i), 16}; }   // P
inline constexpr Cell LineReverse(int i) { return {kChartSheet, LineRow(i), 17}; }    // Q
// Data codes of column P: year-to-date history as it stands (2), the month's movement of
// year-to-date history (3), a budget's month amounts added up (4) and as they stand (5).
inline constexpr int kCodeCumulative = 2, kCodeMonthly = 3, kCodeBudgetCumulative = 4,
                     kCodeBudgetMonthly = 5;

// The block the chart plots (the range text in B4): month headings down column S, line i's
// label in row 9 and its figures below it in column S + i. A line without a label is not
// charted.
inline constexpr int kPlotRow = 9, kPlotCol = 19;  // S9

// Line i's range sheet, named "Line" and i. Outside the block the build clears, row 3 holds
// the template's month totals of the first range (E3:P3) and the second (AE3:AP3), and row 4
// (E4:P4) the two joined by the operator.
inline constexpr int RangeSheet(int i) { return i + 1; }
inline constexpr int kTotalsRow = 3, kJoinedRow = 4;
inline constexpr int kFirstRangeCol = 1, kSecondRangeCol = 27;  // A, AA: 16 columns each
inline constexpr int kRangeCols = 16;
inline constexpr Cell Operator(int i) { return {RangeSheet(i), 2, 26}; }  // Z2
// A5:AX3500 of each range sheet is emptied by every build.
inline constexpr int kClearRow1 = 5, kClearRow2 = 3500, kClearCol2 = 50;

}  // namespace corvanel::maprochart
