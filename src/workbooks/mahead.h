#pragma once
// mahead.vts: a site's headings, and mahead95.vts, the same with the 95-row department
// blocks of the "Tolverin" layout group. Sheet 1 holds what the user edits: the lists of
// departments, schedules and analysis reports with their in-use flags, and one heading
// block per department, schedule and analysis report. Sheet 2 (line definitions, by MA
// row) and sheet 3 (schedule structure, by SH row) follow sheet 1 through formulas.
// macons.vts sheet 22 repeats the layout of sheet 1 (workbooks/macons.h).
#include "workbooks/cell.h"

namespace corvanel::mahead {

using workbooks::Cell;
using workbooks::Table;

inline constexpr int kHeadings = 1, kLines = 2, kSchedules = 3;

// ---- Sheet 1: headings -----------------------------------------------------------------
inline constexpr Cell HeadingsTitle{kHeadings, 2, 1};  // A2: "HEADINGS"

// The lists G4:R34: entry n at row 4 + n, captions in row 4. Departments 1-21 in G:H,
// schedules 1-30 in M:N, analysis reports 1-30 in P:R; L numbers the department and
// schedule entries alike.
namespace list_col {
inline constexpr int DepartmentName = 7, DepartmentUsed = 8;                        // G, H
inline constexpr int DepartmentFirstLine = 9, DepartmentLastLine = 10;  // I, J: sheet 2 rows
inline constexpr int Number = 12, ScheduleName = 13, ScheduleUsed = 14;             // L, M, N
inline constexpr int AnalysisNumber = 16, AnalysisHeading = 17, AnalysisUsed = 18;  // P, Q, R
inline constexpr int First = 7, Last = 18;                                          // G, R
}  // namespace list_col
struct Lists : Table {
    constexpr Cell DepartmentName(int d) const { return At(d, list_col::DepartmentName); }
    constexpr Cell DepartmentUsed(int d) const { return At(d, list_col::DepartmentUsed); }  // Y/N
    constexpr Cell DepartmentFirstLine(int d) const { return At(d, list_col::DepartmentFirstLine); }
    constexpr Cell DepartmentLastLine(int d) const { return At(d, list_col::DepartmentLastLine); }
    constexpr Cell Number(int n) const { return At(n, list_col::Number); }                  // n
    constexpr Cell ScheduleName(int n) const { return At(n, list_col::ScheduleName); }
    constexpr Cell ScheduleUsed(int n) const { return At(n, list_col::ScheduleUsed); }      // Y/N
    constexpr Cell AnalysisNumber(int r) const { return At(r, list_col::AnalysisNumber); }  // r
    constexpr Cell AnalysisHeading(int r) const { return At(r, list_col::AnalysisHeading); }
    constexpr Cell AnalysisUsed(int r) const { return At(r, list_col::AnalysisUsed); }      // Y/N
};
inline constexpr int kListHeadRow = 4;
inline constexpr Lists ListTable{{kHeadings, kListHeadRow}};
inline constexpr int kDepartments = 21, kHeadingSchedules = 30, kAnalysisReports = 30;
inline constexpr int kLastListRow = kListHeadRow + kHeadingSchedules;  // 34
// The departments' set-up check counts the flags of entries 1 to n: the 21 departments
// (H5:H25), except that the accounts print has always counted down to H29, the switches and
// first vehicle section below the list included.
inline constexpr int kAccountsPrintFlags = 25;

// Switches below the department list.
inline constexpr Cell HidePartsLines{kHeadings, 26, 8};         // H26: "Y" hides them
inline constexpr Cell HideFastFitLines{kHeadings, 27, 8};       // H27: "Y" hides them
inline constexpr Cell NamedVehicleSections{kHeadings, 28, 10};  // J28: "Y" when in use
// Named vehicle section i (1-6): its name in H28 + i, "Y"/"N" in J28 + i. Section i is
// schedule 9 + i of the schedule list.
inline constexpr int kVehicleSections = 6, kFirstVehicleSchedule = 10;
inline constexpr Cell VehicleSectionName(int i) { return {kHeadings, 28 + i, 8}; }
inline constexpr Cell VehicleSectionUsed(int i) { return {kHeadings, 28 + i, 10}; }

// Departments of the group text file V5:X214: entry n at row 4 + n, its department text and
// the first and last row it covers in the text export's working layout (account rows as in
// madata.vts, schedule row s at 3124 + s).
struct TextFileDepartments : Table {
    constexpr Cell Text(int n) const { return At(n, 22); }      // V
    constexpr Cell FirstRow(int n) const { return At(n, 23); }  // W
    constexpr Cell LastRow(int n) const { return At(n, 24); }   // X
};
inline constexpr TextFileDepartments TextFileDepartmentTable{{kHeadings, 4}};
inline constexpr int kTextFileDepartments = 210;
inline constexpr int kTextFileScheduleBase = 3124;  // schedule row s at row 3124 + s

// Heading blocks: the title in column A of the row above the first line; each line holds
// its text, print-hide mark, listing mark, code (MA or SH row) and two summary codes.
namespace line_col {
inline constexpr int Text = 1;         // A
inline constexpr int Hide = 2;         // B: "H" hides the row in print
inline constexpr int Listed = 3;       // C: "N" keeps the line out of the lists (totals)
inline constexpr int Code = 4;         // D: the MA or SH row the line feeds
inline constexpr int ExpenseCode = 5;  // E
inline constexpr int TradingCode = 6;  // F
inline constexpr int Last = 6;
}  // namespace line_col
inline constexpr Cell HeadingCell(int row, int col) { return {kHeadings, row, col}; }

struct Block {
    int first = 0, last = 0;
    constexpr int TitleRow() const { return first - 1; }
    constexpr bool operator==(const Block&) const = default;
};

// Department d (1-21): the ordinary blocks 90 rows apart, the "Tolverin" ones 95.
inline constexpr int kDepartmentSpacing = 90, kTolverinSpacing = 95;
constexpr int DepartmentFirstRow(int d, bool tolverin = false) {
    if (d == 1) return 5;
    if (d == 2) return 42;
    if (d == kDepartments) return tolverin ? 1837 : 1742;
    return (tolverin ? kTolverinSpacing : kDepartmentSpacing) * (d - 2) + 32;
}
constexpr int DepartmentLastRow(int d, bool tolverin = false) {
    if (d == 1) return 27;
    if (d == 2) return 105;
    if (d == kDepartments) return tolverin ? 1938 : 1843;
    const int first = DepartmentFirstRow(d, tolverin);
    if (!tolverin) return first + 80;
    if (d == 9 || d == 10) return first + 89;
    return first + (d == 20 ? 80 : 88);
}
constexpr Block DepartmentBlock(int d, bool tolverin = false) {
    return {DepartmentFirstRow(d, tolverin), DepartmentLastRow(d, tolverin)};
}
// A trading department's block: sales lines 1-7 first, cost of sales lines 1-6 eleven lines
// below their sales lines (retail with retail, trade with trade ...).
inline constexpr int kSalesLines = 7, kCostLines = 6, kCostOfSalesOffset = 11;
// The expenses of a trading department's block start at its 37th line (line 36 from 0).
inline constexpr int kFirstExpenseLine = 36;

// Schedule s (1-30) from row 2005, analysis report r (1-30) from row 3005.
inline constexpr int kScheduleLines = 25, kAnalysisLines = 60;
constexpr int ScheduleFirstRow(int s) { return 2005 + 30 * (s - 1); }
constexpr int AnalysisFirstRow(int r) { return 3005 + 70 * (r - 1); }
constexpr Block ScheduleBlock(int s) {
    return {ScheduleFirstRow(s), ScheduleFirstRow(s) + kScheduleLines - 1};
}
constexpr Block AnalysisBlock(int r) {
    return {AnalysisFirstRow(r), AnalysisFirstRow(r) + kAnalysisLines - 1};
}
// Rows 2-5100, A:F: the headings (title and blocks) a headings import copies whole.
inline constexpr int kFirstImportedRow = 2, kLastImportedRow = 5100;

// ---- Sheet 2: line definitions, MA line m at row m ------------------------------------
inline constexpr Cell LinesTitle{kLines, 1, 1};  // A1: "LINE DEFINITIONS"
inline constexpr Cell LinesPrintSwitch{kLines, 1, 11};  // K1: "H" for the accounts mapping print
// The accounts mapping prints rows 1-2400 (the trading and balance-sheet lines), A:D or,
// with the summary codes, A:G.
inline constexpr int kLastAccountsRow = 2400;
inline constexpr int kLinesCaptionRow = 2;       // A2 "DESCRIPTION", C2 "MA CODE"
inline constexpr int kFirstMaRow = 3, kLastMaRow = 3160;
namespace ma_col {
inline constexpr int Text = 1;         // A
inline constexpr int Second = 2;       // B: second text ("SALES")
inline constexpr int Code = 3;         // C: the MA code, "MA CODE" on a section's title
inline constexpr int Flag = 4;         // D: "Hidden", "M" (month value) or "Space"
inline constexpr int Used = 5;         // E: "Not Used" when out of use
inline constexpr int ExpenseCode = 6;  // F
inline constexpr int TradingCode = 7;  // G
inline constexpr int Section = 8;      // H: the row of the line's section title
inline constexpr int Last = 8;
}  // namespace ma_col
inline constexpr Table MaLines{kLines, 0};  // MaLines.At(m, ma_col::Text)

// The MA row that the heading line at sheet-1 row k of department d feeds. Both layouts
// use the ordinary layout's rows: a 95-row block's line i feeds the 90-row block's line i,
// and its lines past the ordinary block's length feed none (0). The balance sheet (21)
// feeds the balance-sheet lines from MA row 2285.
inline constexpr int kFirstBalanceSheetMaRow = 2285;
constexpr int MaRowOfHeading(int d, int k, bool tolverin = false) {
    const int i = k - DepartmentFirstRow(d, tolverin);
    if (tolverin && i > DepartmentLastRow(d) - DepartmentFirstRow(d)) return 0;
    return d == kDepartments ? kFirstBalanceSheetMaRow + i : DepartmentFirstRow(d) + i;
}

// Statistics section k (1-20): its title at 2404 + 30(k - 1), 25 lines below. Sections
// 1-18 belong to departments 3-20; 19 is "General", 20 the vehicle registrations.
inline constexpr int kStatisticsSections = 20, kDepartmentStatistics = 18;
inline constexpr int kStatisticsLines = 25;
inline constexpr int kGeneralStatistics = 19, kRegistrationStatistics = 20;
constexpr int StatisticsTitleRow(int k) { return 2404 + 30 * (k - 1); }
constexpr int DepartmentOfStatistics(int k) { return k + 2; }
constexpr int StatisticsOfDepartment(int d) { return d - 2; }
inline constexpr int kDaysElapsedRow = 2950;  // "General" line 6: the days of the year
// Personnel: the switch row, then section j (1-7) from 3005 + 24(j - 1), to row 3156.
inline constexpr int kPersonnelRow = 3004;
inline constexpr int kPersonnelSections = 7, kPersonnelSectionRows = 24;
inline constexpr int kLastPersonnelRow = 3156;
constexpr int PersonnelTitleRow(int j) { return 3005 + kPersonnelSectionRows * (j - 1); }

// ---- Sheet 3: schedule structure, SH line n at row n -------------------------------------
inline constexpr Cell SchedulesTitle{kSchedules, 1, 1};  // A1: "SCHEDULE STRUCTURE"
inline constexpr int kSchedulesCaptionRow = 2;           // A2 "DESCRIPTION", C2 "SH CODE"
inline constexpr int kLastShRow = 6100;
// The mapping prints: on sheet 3 the schedule structure to row 3600 and the analysis lines
// 4001-6094; on sheet 2 the statistics from row 2401 (its titles to StatisticsTitleRow(1)).
inline constexpr int kLastSchedulePrintRow = 3600;
inline constexpr int kFirstAnalysisPrintRow = 4001, kLastAnalysisPrintRow = 6094;
inline constexpr int kFirstStatisticsPrintRow = 2401;
namespace sh_col {
inline constexpr int Text = 1;     // A
inline constexpr int Second = 2;   // B: a second text, shown after the first in the pickers
inline constexpr int Code = 3;     // C: the SH code, "SH CODE" on a section's name row
inline constexpr int Flag = 4;     // D: "Space" for a section's caption line
inline constexpr int Used = 5;     // E: "Used" / "Not Used"
inline constexpr int Section = 6;  // F: the row of the line's section name
}  // namespace sh_col
inline constexpr Table ShLines{kSchedules, 0};  // ShLines.At(n, sh_col::Text)

// Section n (1-120): heading at 30n - 27, name at 30n - 26, 25 lines from 30n - 25.
inline constexpr int kShSections = 120;
constexpr int SectionHeadingRow(int n) { return 30 * n - 27; }
constexpr int SectionNameRow(int n) { return 30 * n - 26; }
constexpr int SectionLineRow(int n, int i) { return 30 * n - 25 + i; }  // i from 0
// The section fed by schedule heading block s: schedules 10-15 are the new-vehicle
// sections, which the vehicle schedule picker finds among sections 64-84.
constexpr int SectionOfSchedule(int s) { return (s >= 10 && s <= 15) ? s + 54 : s; }
// Analysis report lines: the SH row of a sheet-1 row is that row plus 1000.
inline constexpr int kAnalysisShOffset = 1000;
constexpr int AnalysisShRow(int headingRow) { return headingRow + kAnalysisShOffset; }

}  // namespace corvanel::mahead
