#pragma once
// madata.vts: a site's data workbook. Sheet 1 holds each MA line in the row of its MA code
// (columns A-Y) and each SH line in the row of its SH code (columns AA on), with the
// template rows whose formulas generation spreads down the lines; sheet 2 the schedule
// controls and sheet 3 the validation checks, both worked out from sheet 1; sheet 4 the
// export sheet.
#include "workbooks/cell.h"

namespace corvanel::madata {

using workbooks::Cell;
using workbooks::Table;

inline constexpr int kData = 1, kControls = 2, kChecks = 3, kExport = 4;
// A consolidation file (a data book holding the consolidated figures): sheets 1-3 frozen to
// values over A1:AX6100; sheet 4 holds report sheet i (1-25), its rows 1-499 and columns
// A:CV, at rows 500i - 499 to 500i - 1, frozen over A1:CV13684.
namespace cons_file {
inline constexpr int kFrozenRows = 6100, kFrozenCols = 50;
inline constexpr int kReports = 25, kBlockRows = 500, kReportRows = 499, kReportCols = 100;
inline constexpr int kStackLastRow = 13684;
inline constexpr int StackRow(int i) { return kBlockRows * i - kReportRows; }
}  // namespace cons_file
inline constexpr int kLastRow = 16384, kLastCol = 256;

// MA lines: MA code r in row r. Rows 5-2399 the trial-balance lines (5-2284 profit and
// loss, 2285-2396 balance sheet), 2400-2403 work rows, 2405-3003 the statistics lines and
// 3005-3156 the personnel lines.
inline constexpr int kFirstMaRow = 5, kLastMaRow = 3160;
inline constexpr int kMaTemplateRow = 4;            // formulas of the trial-balance lines
inline constexpr int kLastTrialBalanceRow = 2399;
inline constexpr int kLastProfitRow = 2284;
inline constexpr int kFirstBalanceSheetRow = 2285, kLastBalanceSheetRow = 2396;
// The balance sheet's CURRENT YEAR PROFIT line: the report adds the profit and loss to it.
inline constexpr int kCurrentYearProfitRow = kFirstBalanceSheetRow + 39;
inline constexpr int kMaTotalsRow = 2400;           // work row of column totals
inline constexpr int kStatisticsTemplateRow = 2404;  // formulas of the statistics lines
inline constexpr int kFirstStatisticsRow = 2405, kLastStatisticsRow = 3003;
// Personnel block j (1-7): title row 3005 + 24 (j - 1), its lines below it; the seventh
// ends at row 3156.
inline constexpr int kPersonnelBlocks = 7, kPersonnelBlockRows = 24, kLastPersonnelRow = 3156;
inline constexpr int PersonnelTitleRow(int j) { return 3005 + kPersonnelBlockRows * (j - 1); }

// Columns of an MA line.
namespace ma {
inline constexpr int Text = 1;             // A: the line's text
inline constexpr int Code = 3;             // C: MA code
inline constexpr int Kind = 4;             // D: "M" for a line of month values
inline constexpr int Use = 5;              // E: "Not Used" for a line out of use
inline constexpr int ExpenseCode = 6;      // F: expense summary code ("E1")
inline constexpr int TradingCode = 7;      // G: sales or cost summary code ("S1", "C1")
inline constexpr int LastHeadingCol = 7;   // G: last column of the line definitions
inline constexpr int BackedUpFirst = 9;     // I: a backup keeps I:L of the current figures
inline constexpr int Manual = 10;          // J: value typed in
inline constexpr int Ledger = 11;          // K: ledger value of the nominal database
inline constexpr int Direct = 12;          // L: value of a direct trial balance
inline constexpr int MonthVariance = 13;   // M
inline constexpr int Total = 14;           // N: cumulative total J:L
inline constexpr int LastMonth = 15;       // O: N of the last closed month
inline constexpr int Month = 16;           // P: the month's value
inline constexpr int BudgetToDate = 17;    // Q
inline constexpr int BudgetBefore = 18;    // R: budget to date of the month before
inline constexpr int Budget = 19;          // S: the month's budget
inline constexpr int LastYear = 20;        // T: last year to the same month
inline constexpr int LastYearBefore = 21;  // U: last year to the month before
inline constexpr int YtdVariance = 22;     // V
inline constexpr int LastYearWhole = 23;   // W: last year's twelve months
inline constexpr int Captions = 25;        // Y: the caption cells below
}  // namespace ma
inline constexpr Cell MaCell(int row, int col) { return {kData, row, col}; }

inline constexpr Cell Title{kData, 1, ma::Text};               // A1: company and site
inline constexpr Cell GroupName{kData, 1, ma::Captions};       // Y1: group name, upper case
inline constexpr Cell RoundingCode{kData, 2, ma::Captions};    // Y2: MA code of rounding
inline constexpr Cell InterSiteCode{kData, 3, ma::Captions};   // Y3: MA code, inter-site
inline constexpr Cell Period{kData, 4, ma::Captions};          // Y4: 1-12
inline constexpr Cell PeriodCaption{kData, 5, ma::Captions};   // Y5: "January 2026"
// Dravel layout: the thirteen rolling month labels Y5:Y17 (i 0-12, oldest first), the
// days of the month and of the year to its end.
inline constexpr Cell RollingLabel(int i) { return {kData, 5 + i, ma::Captions}; }
inline constexpr Cell DaysInMonth{kData, 20, ma::Captions};     // Y20
inline constexpr Cell DaysToMonthEnd{kData, 21, ma::Captions};  // Y21
inline constexpr Cell YearDaysLine{kData, 2950, ma::Manual};    // J2950: days to month end
// Work cells of the trial-balance lines.
inline constexpr Cell LedgerTotal{kData, kMaTotalsRow, ma::Ledger};      // K2400: one-site test
inline constexpr Cell LedgerDifference{kData, 2401, ma::MonthVariance};  // M2401
inline constexpr Cell RoundingShare{kData, 2402, ma::MonthVariance};     // M2402: pence
inline constexpr Cell InterSiteShare{kData, 2403, ma::MonthVariance};    // M2403: the rest
// Dravel layout: twelve rolling month columns AT:BE, BE the newest; row 2385 balances them.
inline constexpr int kOldestRollingCol = 46, kNewestRollingCol = 57;
inline constexpr int kRollingBalanceRow = 2385;

// SH lines: SH code r in row r, 5-6100; row 4 the template of column AF.
inline constexpr int kFirstShRow = 5, kLastShRow = 6100;
inline constexpr int kShTemplateRow = 4;
namespace sh {
inline constexpr int Text = 27;            // AA: the line's text
inline constexpr int Use = 28;             // AB: "Used" / "Not Used"
inline constexpr int Code = 29;            // AC: SH code
inline constexpr int Ledger = 30;          // AD: ledger value of the nominal database
inline constexpr int Entry = 31;           // AE: value typed in
inline constexpr int Total = 32;           // AF: AD + AE
inline constexpr int LastYearBefore = 47;  // AU: last year, month before (not Dravel)
inline constexpr int LastYear = 48;        // AV: last year, same month (not Dravel)
inline constexpr int FirstLastYearMonth = 54, LastLastYearMonth = 65;  // BB:BM (Quenmor)
}  // namespace sh
inline constexpr Cell ShCell(int row, int col) { return {kData, row, col}; }
// AH:AS: the month's schedule totals (AF) frozen at month end, period p in column 33 + p.
inline constexpr int MonthTotalCol(int p) { return sh::Total + 1 + p; }
inline constexpr int kFirstMonthTotalCol = MonthTotalCol(1), kLastMonthTotalCol = MonthTotalCol(12);
inline constexpr Cell MonthCaption(int p) { return {kData, 3, MonthTotalCol(p)}; }  // AH3:AS3
// Last year's schedule values run to row 3000.
inline constexpr int kLastShLastYearRow = 3000;

// Schedule section i (1-120): title row 30i - 27, its "Used" row 30i - 26 (AB), lines
// 30i - 25 to 30i - 1; the sections end at row 3600.
inline constexpr int kScheduleSections = 120, kLastScheduleRow = 3600;
inline constexpr int ScheduleTitleRow(int i) { return 30 * i - 27; }
inline constexpr int ScheduleUseRow(int i) { return 30 * i - 26; }
inline constexpr int ScheduleFirstRow(int i) { return 30 * i - 25; }
inline constexpr int ScheduleLastRow(int i) { return 30 * i - 1; }
// Analysis sections take the SH rows from 4005 to the end.
inline constexpr int kFirstAnalysisRow = 4005;

// Schedule controls (sheet 2): control k at row 4 + k, the total of their differences in
// E105; I5 the print area, I7 the total's row.
struct Controls : Table {
    constexpr Cell Caption(int k) const { return At(k, 2); }     // B
    constexpr Cell Schedules(int k) const { return At(k, 3); }   // C: schedules' total
    constexpr Cell Ledger(int k) const { return At(k, 4); }      // D: ledger balance
    constexpr Cell Difference(int k) const { return At(k, 5); }  // E
};
inline constexpr Controls ControlTable{{kControls, 4}};
inline constexpr int kFirstControlRow = 5, kControlTotalRow = 105;
inline constexpr Cell ControlsTitle{kControls, 1, 2};                 // B1
inline constexpr Cell ControlTotal{kControls, kControlTotalRow, 5};   // E105
inline constexpr Cell ControlsPrintArea{kControls, 5, 9};             // I5
inline constexpr Cell ControlTotalRow{kControls, 7, 9};               // I7: 105
inline constexpr int kControlsLastCol = 6;                            // F

// Validation checks (sheet 3): check n at row 2 + n; G 1 when it disagrees, I2 counts
// those, I3 the print area, I4 the last check's row.
struct Checks : Table {
    constexpr Cell PrintText(int n) const { return At(n, 1); }   // A
    constexpr Cell Text(int n) const { return At(n, 2); }        // B: what is checked
    constexpr Cell Amount(int n) const { return At(n, 3); }      // C: the accounts' figure
    constexpr Cell MustEqual(int n) const { return At(n, 4); }   // D
    constexpr Cell Difference(int n) const { return At(n, 5); }  // E
    constexpr Cell Hide(int n) const { return At(n, 6); }        // F: "H" when it agrees
    constexpr Cell Disagrees(int n) const { return At(n, 7); }   // G: 1 or 0
};
inline constexpr Checks CheckTable{{kChecks, 2}};
inline constexpr int kFirstCheckRow = 3;
inline constexpr Cell ChecksFailing{kChecks, 2, 9};     // I2
inline constexpr Cell ChecksPrintArea{kChecks, 3, 9};   // I3
inline constexpr Cell LastCheckRow{kChecks, 4, 9};      // I4
inline constexpr int kLastCheckPrintRow = 150;          // the print's rows 3-150, A

}  // namespace corvanel::madata
