#pragma once
// madate.vts: the company's periods, sheet 1 only. The program writes the current period
// and the start of the financial year; every other cell is a formula of the workbook.
#include "workbooks/cell.h"

namespace corvanel::madate {

using workbooks::Cell;

inline constexpr int kSheet = 1;

inline constexpr Cell CurrentPeriod{kSheet, 3, 3};     // C3: 1-12 (13 briefly at year end)
inline constexpr Cell MonthWord{kSheet, 4, 3};         // C4: "JAN"
inline constexpr Cell PeriodCaption{kSheet, 5, 3};     // C5: "January 2026"
inline constexpr Cell DaysInMonth{kSheet, 6, 3};       // C6
inline constexpr Cell DaysToMonthEnd{kSheet, 6, 4};    // D6: days of the year to its end
inline constexpr Cell FinancialYear{kSheet, 4, 8};     // H4: "2026" or "2026/27"
inline constexpr Cell FirstMonth{kSheet, 5, 8};        // H5: calendar month of period 1
inline constexpr Cell FirstYear{kSheet, 6, 8};         // H6: the year of that month
inline constexpr Cell CurrentDate{kSheet, 3, 27};      // AA3: first day of the period

// Period p (1-12): its row of the month table (row 8 + p) and its header columns.
inline constexpr int PeriodRow(int p) { return 8 + p; }
inline constexpr Cell PeriodNumber(int p) { return {kSheet, 8 + p, 1}; }   // A
inline constexpr Cell PeriodWord(int p) { return {kSheet, 8 + p, 2}; }     // B: "JAN"
inline constexpr Cell PeriodMonth(int p) { return {kSheet, 8 + p, 4}; }    // D: month number
inline constexpr Cell PeriodName(int p) { return {kSheet, 8 + p, 6}; }     // F: "January 2026"
inline constexpr Cell PeriodLabel(int p) { return {kSheet, 8 + p, 9}; }    // I: "Jan-26"
inline constexpr Cell PeriodDate(int p) { return {kSheet, 8 + p, 27}; }    // AA
inline constexpr Cell MonthHeader(int p) { return {kSheet, 1, 13 + p}; }   // N1:Y1: "Jan"
inline constexpr Cell MonthWordOf(int p) { return {kSheet, 3, 13 + p}; }   // N3:Y3: "JAN"
inline constexpr Cell BudgetValue(int p) { return {kSheet, 4, 13 + p}; }   // N4:Y4: Dravel, from the budget import
// Rolling months F24:F36: the thirteen months ending with the current one, oldest first.
inline constexpr Cell RollingLabel(int i) { return {kSheet, 24 + i, 6}; }  // i 0-12
// Month m of the calendar (1-12): AC word, AD name, AE short name.
inline constexpr Cell CalendarWord(int m) { return {kSheet, m, 29}; }
inline constexpr Cell CalendarName(int m) { return {kSheet, m, 30}; }
inline constexpr Cell CalendarShort(int m) { return {kSheet, m, 31}; }

}  // namespace corvanel::madate
