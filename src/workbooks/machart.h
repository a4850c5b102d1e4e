#pragma once
// machart.vts: the department chart workbook, a template in the root folder that the
// department chart build reads, recalculates with the site's history and the company's
// periods bound beside it, freezes and saves in the run's own folder. Sheet d (1-21, named "Sheet" and d)
// holds department d's two charts, each a block of twelve month rows:
//   the values block (profit against budget; working capital for department 21) and
//   the units block (units sold against budget).
// In each block: the caption in column A of the caption row; in the range row the range
// texts the chart plots (C monthly, G cumulative); the header row naming the series; then
// month m (1-12) at row firstMonth + m - 1 with the month heading in A and E, the actual
// figures in B (monthly) and F (cumulative), the budget in C and G, and the template's
// formulas for the actual figures in I (monthly) and J (cumulative), which the build
// freezes into B and F for the months up to the current period.
#include <string>

#include "workbooks/cell.h"
#include "workbooks/mahead.h"

namespace corvanel::machart {

using workbooks::Cell;

inline constexpr int kDepartments = 21;
inline std::string SheetName(int d) { return "Sheet" + std::to_string(d); }

namespace col {
inline constexpr int Month = 1;             // A
inline constexpr int Actual = 2;            // B: frozen from I
inline constexpr int Budget = 3;            // C
inline constexpr int CumulativeMonth = 5;   // E
inline constexpr int CumulativeActual = 6;  // F: frozen from J
inline constexpr int CumulativeBudget = 7;  // G
inline constexpr int ActualFormula = 9;     // I
inline constexpr int CumulativeFormula = 10;  // J
}  // namespace col

// The columns of the range texts, as the chart windows address them (ColumnNumber).
inline constexpr int kMonthlyRangeCol = col::Budget;               // C
inline constexpr int kCumulativeRangeCol = col::CumulativeBudget;  // G

struct Block {
    int rangeRow;  // CurrentRow of the chart windows
    constexpr int CaptionRow() const { return rangeRow - 1; }
    constexpr int HeaderRow() const { return rangeRow + 1; }
    constexpr int MonthRow(int m) const { return rangeRow + 1 + m; }
    constexpr Cell Caption(int d) const { return {d, CaptionRow(), 1}; }
    constexpr Cell MonthlyRange(int d) const { return {d, rangeRow, kMonthlyRangeCol}; }
    constexpr Cell CumulativeRange(int d) const { return {d, rangeRow, kCumulativeRangeCol}; }
    constexpr Cell At(int d, int m, int column) const { return {d, MonthRow(m), column}; }
};
inline constexpr Block Values{4};   // A3 caption, C4 / G4, months in rows 6-17
inline constexpr Block Units{24};   // A23 caption, C24 / G24, months in rows 26-37

// The line (MA code) each block charts. Values: the report's net profit of a trading
// department, its totals of administration (1) and overheads (2), net current assets for
// the balance sheet (21), a balance. These are totals the report works out, so the history
// keeps no figure in their rows: the template adds up the lines the report adds. Units: a
// trading department's units sold (its first statistics line); 0 for departments 1, 2 and
// 21, which keep none.
inline constexpr int kNetCurrentAssetsOffset = 28;
constexpr int ValuesHistoryRow(int d) {
    return d == kDepartments ? mahead::kFirstBalanceSheetMaRow + kNetCurrentAssetsOffset
                             : mahead::DepartmentLastRow(d);
}
constexpr bool ValuesAreBalance(int d) { return d == kDepartments; }
constexpr int UnitsHistoryRow(int d) {
    return (d < 3 || d >= kDepartments)
               ? 0
               : mahead::StatisticsTitleRow(mahead::StatisticsOfDepartment(d)) + 1;
}

}  // namespace corvanel::machart
