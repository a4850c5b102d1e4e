#pragma once
// matrend.vts, the history and trend report template (and matemp.vts, a trend report filled
// from it): one report sheet per department reading a data sheet of MA rows. Rows and
// columns count from 1.
#include <cctype>
#include <string>

#include "platform/book.h"
#include "platform/work_folder.h"
#include "workbooks/layout_group.h"
#include "workbooks/madate.h"

namespace corvanel::matrend {

// The installed templates, by the company's layout group: the history reports' (months
// across), and the trend reports' of a trend profile (the profile's lines across). The
// Dravel group has its own of each, with 26 report sheets.
inline std::string HistoryTemplate(Layout layoutGroup) {
    return layoutGroup == Layout::Dravel ? "matrend26.vts" : "matrend.vts";
}
inline std::string TrendTemplate(Layout layoutGroup) {
    return layoutGroup == Layout::Dravel ? "matrendp26.vts" : "matrendp.vts";
}

// Report sheets 1..21 and the data sheet 22; the Dravel layout has 26 report sheets and
// its data on sheet 27.
constexpr int kReportSheets = 21;
constexpr int kDataSheet = 22;
constexpr int kReportSheetsDravel = 26;
constexpr int kDataSheetDravel = 27;
constexpr int ReportSheets(bool dravel) { return dravel ? kReportSheetsDravel : kReportSheets; }
constexpr int DataSheet(bool dravel) { return dravel ? kDataSheetDravel : kDataSheet; }

// ---- Report sheet d ------------------------------------------------------------------
// A1, Dravel layout: "COMPANY - SITE" in upper case.
constexpr int kCaptionRow = 1, kCaptionCol = 1;
// Title: Z1, Dravel layout K1 ("REPORT FOR LAST YEAR - 2018").
constexpr int kTitleRow = 1;
constexpr int kTitleCol = 26;
constexpr int kTitleColDravel = 11;
constexpr int TitleCol(bool dravel) { return dravel ? kTitleColDravel : kTitleCol; }
// AP2: how many months the report shows (months after it stay blank).
constexpr int kMonthCountRow = 2, kMonthCountCol = 42;
// AP3: 12 = a year still running (the totals are the year to date), 1 = a whole year.
constexpr int kModeRow = 3, kModeCol = 42;
// Sheet 1 AP3:BA3: the twelve month headers of the financial year, upper case, month i
// (1 to 12) in column 41 + i, written by the configuration. The report build overwrites AP3
// in its loaded copy.
constexpr int MonthSheet = 1;
constexpr int MonthRow = 3;
constexpr int MonthFirstCol = 42;
constexpr int MonthLastCol = 53;
constexpr int kMonthHeaderSheet = MonthSheet, kMonthHeaderRow = MonthRow, kMonthHeaderCol = MonthFirstCol;

// The template is one file for every company of the installation: a reader that loads it
// for a company sets the month row from that company's madate.vts (N1:Y1), so that another
// company's last configuration save does not decide its months.
inline void SetMonthRow(Book& trend, const Book& dates) {
    for (int i = 1; i <= 12; ++i) {
        std::string month = CellText(dates, madate::MonthHeader(i));
        for (char& c : month) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        trend.SetCellText(MonthSheet, MonthRow, MonthFirstCol - 1 + i, month);
    }
}
// The lines: text A, MA code B, line number C, months 1..12 in D..O, the year in P, the
// monthly average in Q; first line row 5, column headings in row 3.
constexpr int kTextCol = 1, kMaCodeCol = 2, kLineNoCol = 3;
constexpr int kFirstMonthCol = 4, kYearCol = 16, kAverageCol = 17;
constexpr int kHeadingRow = 3, kFirstLineRow = 5;
// A2: the department's name.
constexpr int kDepartmentRow = 2;
// AE: "H" hides the row in print (rows 1..150).
constexpr int kHideCol = 31;
constexpr int kHideRows = 150;
// The printed block (font size) and the last printed column, AC.
constexpr int kPrintedRows = 150, kPrintedCols = 50;
constexpr int kLastPrintedCol = 29;

// ---- Data sheet -----------------------------------------------------------------------
// MA row r holds line r; lines run over rows 5..3160; the data reaches row 5000.
constexpr int kFirstDataRow = 5, kLastDataRow = 3160, kDataRows = 5000;
// Other layouts: a year sheet of mahist.vts as it stands (A..D line definitions, D "M" for
// a line of month values, E..P months 1..12, Q the year), month names in E1:P1.
constexpr int kDataTextCol = 1;   // A: the line's text
constexpr int kDataMonthRow = 1;  // the month names
constexpr int kFlagCol = 4;
constexpr int kDataFirstMonthCol = 5;
constexpr int kDataLastCol = 25;  // Y
// Dravel layout: A..G the line definitions of mahead.vts (from row 2), H..S months 1..12,
// T the year, U..AB as in mahist.vts; Y1 the group name.
constexpr int kDravelDefsCols = 7;
constexpr int kDravelFirstMonthCol = 8;
constexpr int kDravelLastCol = 28;  // AB
constexpr int kGroupNameRow = 1, kGroupNameCol = 25;
constexpr int DataFirstMonthCol(bool dravel) {
    return dravel ? kDravelFirstMonthCol : kDataFirstMonthCol;
}

// ---- The trend report of a trend profile (matrendp.vts, matrendp26.vts; matemp.vts) -----
// Report and data sheets numbered as above. Each report sheet: the department's lines down,
// profile line L across in its own columns, reading line L's data column of the data sheet.
namespace trend {
constexpr int kCaptionRow = 1, kCaptionCol = 1;  // A1, Dravel layout: "COMPANY - SITE"
constexpr int kTitleRow = 1, kTitleCol = 5;      // E1: "<PROFILE> TREND"
constexpr int kDepartmentRow = 2;                // A2: the department's name
constexpr int kLineHeadingRow = 2;               // the profile lines' headings
constexpr int kHeadingRow = 3;                   // column captions
constexpr int kModeRow = 3, kModeCol = 42;       // AP3: 1
constexpr int kFirstFormulaRow = 4, kFirstLineRow = 5, kLastRow = 5000;
constexpr int kTextCol = 1, kMaCodeCol = 2, kLineNoCol = 3;
constexpr int kLines = 12;
// Line L (1-12): its first report column (standard D, F, ... Z: the figure and its share of
// the department's sales; Dravel E to P: the figure) and its data column (standard E, G,
// ... AA; Dravel H to S), rows 5-5000 by MA code.
constexpr int LineCol(int line, bool dravel) { return dravel ? line + 4 : 2 * line + 2; }
constexpr int LineWidth(bool dravel) { return dravel ? 1 : 2; }
constexpr int DataCol(int line, bool dravel) { return dravel ? line + 7 : 2 * line + 3; }
// Columns LineCol(n + 1) to kLastHiddenCol are hidden when n lines are used.
constexpr int kLastHiddenCol = 29;
// The title's column when n lines are used: E, or in the Dravel layout the last line's
// (right-aligned there, clear of the company line in A).
constexpr int TitleCol(bool dravel, int used) {
    return dravel ? LineCol(used < 1 ? 1 : used > kLines ? kLines : used, true) : kTitleCol;
}
// The data sheet's line descriptions: standard A-D from row 1 (a history sheet's), Dravel
// A-G from row 2 (the headings' line definitions); the line's text in A.
constexpr int kDataTextCol = 1;
constexpr int DescriptionCols(bool dravel) { return dravel ? 7 : 4; }
constexpr int DescriptionRow(bool dravel) { return dravel ? 2 : 1; }
// The filled report (matemp.vts) is the user's own: it lives in the run's folder, which the
// print dialog reads it from.
inline std::string ReportPath() { return RunFolder() + "matemp.vts"; }
}  // namespace trend

}  // namespace corvanel::matrend
