#pragma once
// mareport.vts, the site's report workbook, copied from mareport1.vts or mareport2.vts (the
// Standard layout's two report styles) or from mareport.vts (every other layout group).
// Sheets 1-21 are the departments, 22-25 the summaries, 26-37 the schedule reports; every
// figure reads the site's madata.vts. masample.vts keeps a sample page of each Standard style.
#include "workbooks/cell.h"

namespace corvanel::mareport {

using workbooks::Cell;

// ---- Sheets ---------------------------------------------------------------------------
inline constexpr int kSheets = 37;
inline constexpr int kLastRow = 16384, kLastCol = 256;
inline constexpr int kLastKeptCol = 50;        // AX: Rebuild Report File removes the rest
inline constexpr int kDepartments = 21;        // department d on sheet d
inline constexpr int kSummaries = 4;           // vehicle, aftersales, trading, company
inline constexpr int kReportSheets = 25;       // the departments and the summaries
inline constexpr int kSchedules = 12;
inline constexpr int SummarySheet(int k) { return kDepartments + k; }     // 22-25
inline constexpr int ScheduleSheet(int k) { return kReportSheets + k; }  // 26-37
inline constexpr int kCompanySummarySheet = SummarySheet(4);             // 25

// ---- Title rows of every sheet ----------------------------------------------------------
inline constexpr int kCaptionRow = 1, kTitleRow = 2;
inline constexpr Cell Caption(int sheet) { return {sheet, kCaptionRow, 1}; }  // A1: company - site
inline constexpr Cell Title(int sheet) { return {sheet, kTitleRow, 1}; }      // A2: title - period

// ---- Department and summary sheets ------------------------------------------------------
// Column headings in row 3, lines from row 5. The second page starts at the split row with
// its title, its column headings two rows below; its lines follow the heading rows.
inline constexpr int kHeadingRow = 3;
// A row marked "W" (two-line column headings) in twips, as the template sets it and Rebuild
// Report File sets it again; every other row is 255.
inline constexpr int kTallRowHeight = 2 * 255, kRowHeight = 255;
inline constexpr int kFirstLineRow = 5;
inline constexpr int kStandardSplitRow = 101;  // the Standard styles split every sheet here
inline constexpr int kSecondHeadingOffset = 2;  // split + 2: page 2's column headings
// Rows from the split row that the second page's heading takes (hidden on a one-page print).
inline constexpr int SecondHeadingRows(bool standard) { return standard ? 5 : 4; }
inline constexpr Cell SecondTitle(int sheet, int splitRow) { return {sheet, splitRow, 1}; }  // A

// Columns of the department and summary sheets; 0: the template has no such column.
struct Columns {
    int text;                       // line description
    int maCode, lineNo;             // the drill and line-number columns
    int maCode2, lineNo2;           // a second pair (the other groups' template serves two)
    int monthActual, monthBudget, monthVar, monthVarPct, monthLy, monthLyDiff;
    int ytdActual, ytdBudget, ytdVar, ytdVarPct, ytdLy, ytdLyDiff;
    int lastPrinted;                // the last column of the print area
    int marker1, marker2, tall;     // "H" first and second hide markers, "W" tall row
};
// Standard styles: month figures A:M left of the description P, the MA code Q and line
// number R, year to date T:AF; markers AI, AJ, tall-row marker AM.
inline constexpr Columns StandardColumns{
    16, 17, 18, 0, 0,
    1, 5, 9, 10, 12, 13,
    20, 24, 28, 29, 31, 32,
    33, 35, 36, 39,
};
// Other groups: description A, second MA code/line number pair C, D, month E:J, MA code N,
// line number O, year to date T:Y; markers AB, AC, tall-row marker AF.
inline constexpr Columns OtherColumns{
    1, 14, 15, 3, 4,
    5, 6, 7, 8, 9, 10,
    20, 21, 22, 23, 24, 25,
    26, 28, 29, 32,
};
// The column holding a department line's MA code, as the report, its print and its view
// read it: the Standard layout's, the Dravel layout's second pair, every other group's own.
inline constexpr int MaCodeColumn(bool standard, bool dravel) {
    return standard ? StandardColumns.maCode : dravel ? OtherColumns.maCode2 : OtherColumns.maCode;
}
// Style 1's narrow spacer columns D, H, K, S, W, AA, AD between the figure groups.
inline constexpr int kStandardSpacers[] = {4, 8, 11, 19, 23, 27, 30};

// The parts and fast-fit block of the Standard styles' sheets 15 (fast fit) to 17 (parts):
// statistics lines from row 3 to the switch row, whose line-number cell (R) the
// configuration sets to -1 while the block is hidden; the block ends at BlockEnd.
inline constexpr int kFastFitSheet = 15;
inline constexpr int kFirstPartsSheet = 16, kLastPartsSheet = 17;
inline constexpr int kFirstBlockRow = 3;
inline constexpr int SwitchRow(int style) { return style == 1 ? 18 : 19; }
inline constexpr int BlockEnd(int style) { return style == 1 ? 19 : 22; }
inline constexpr Cell LineSwitch(int sheet, int style) {
    return {sheet, SwitchRow(style), StandardColumns.lineNo};
}

// The summary-code view of summaries 1-3, beside the report: captions in row 3, codes from
// row 5; Standard styles AK, AL, AN:AP (clear of the marker columns), others AI:AM.
struct CodeColumns {
    int code, monthActual, monthBudget, ytdActual, ytdBudget;
};
inline constexpr CodeColumns StandardCodeColumns{37, 38, 40, 41, 42};
inline constexpr CodeColumns OtherCodeColumns{35, 36, 37, 38, 39};
inline constexpr int kCodeHeadingRow = 3, kFirstCodeRow = 5;
// What the summary-code print hides around the code view: the Standard styles hide A up to
// the description and remove the tall-row marker and T:AJ (by StandardColumns); other
// groups hide A:K and P:AA, the Dravel layout AF:AX and E:AB.
struct ColumnRange {
    int first, last;
};
inline constexpr ColumnRange kOtherCodeHidden[] = {{1, 11}, {16, 27}};
inline constexpr ColumnRange kDravelCodeHidden[] = {{32, 50}, {5, 28}};

// ---- Schedule sheets 26-37 ---------------------------------------------------------------
// Sections from row 4: the section's name, its column headings, then its lines.
namespace schedule {
inline constexpr int kFirstSectionRow = 4;
inline constexpr int kText = 1, kCode = 2, kLedger = 3, kAdjust = 4, kTotal = 5;  // A:E
inline constexpr int kLastYear = 6;                                              // F
inline constexpr int kFirstMonth = 7, kLastCol = 18;   // G:R: the twelve month-ends
inline constexpr int kMarker1 = 35, kMarker2 = 36;     // AI, AJ: "H" hide markers
inline constexpr int kMarkerRows = 350;                // rows that carry them
// The schedules whose marked lines the printed report leaves out.
inline bool Marked(std::string_view name, bool standard) {
    if (name == "Personnel Schedule") return standard;
    return name == "New Retail Schedule" || name == "New Fleet Schedule" || name == "Used Retail Schedule" ||
           name == "Service Labour Schedule" || name == "Parts Turnover Schedule";
}
inline bool LineHidden(const Book& report, int sheet, int row) {
    return report.CellText(sheet, row, kMarker1) == "H" && report.CellText(sheet, row, kMarker2) == "H";
}
}  // namespace schedule

// The road map (one of the schedule sheets): column headings in row 4, a line per
// department from row 5; the department in A, the month's figures from B, the year's
// from I, each group sales, gross profit, GP %, net profit, budget, variance.
namespace roadmap {
inline constexpr int kSheet = ScheduleSheet(kSchedules);  // 37: the last schedule sheet
inline constexpr int kHeadingRow = 4, kFirstLineRow = 5;
inline constexpr int kDepartment = 1;                   // A
inline constexpr int kMonthFirst = 2, kYtdFirst = 9;    // B, I
inline constexpr int kSpacer = 8;                       // H
inline constexpr int kLastCol = 14;                     // N
inline constexpr int kSales = 0, kGrossProfit = 1, kGpPercent = 2, kNetProfit = 3,
                     kBudget = 4, kVariance = 5;       // offsets in a group
}  // namespace roadmap

}  // namespace corvanel::mareport

// masample.vts: the first page of department 3 in report style 1 (sheet 1) and style 2
// (sheet 2), kept as values in the report's columns.
namespace corvanel::masample {
inline constexpr int kSheets = 2;
inline constexpr int SheetOfStyle(int style) { return style; }
inline constexpr int kDepartment = 3;   // the department sheet of the report it copies
}  // namespace corvanel::masample
