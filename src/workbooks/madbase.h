#pragma once
// madbase.vts: a site's nominal mapping database. Sheet 1 the lookup lists with their
// totals, sheet 2 the nominal records, sheet 3 the switch-code pairs, sheet 4 the vehicle
// schedule records.
#include "workbooks/cell.h"

namespace corvanel::madbase {

using workbooks::Cell;

inline constexpr int kLists = 1, kRecords = 2, kSwitches = 3, kVehicles = 4;

// Lookup lists: MA line r (5-3160) in row r, its total in F; SH line r (5-6100) in row r
// from column L, its total in P. Composites (BM codes) from row 5 in AA:AC.
inline constexpr int kFirstListRow = 5, kLastMaRow = 3160, kLastShRow = 6100;
inline constexpr int kMaListCol = 1;  // A: the headings' line columns A-D, row for row
inline constexpr int kMaTotalCol = 6, kShListCol = 12, kShTotalCol = 16;
// The lists' own columns, copied from the line definitions of mahead.vts: MA list C MA
// code, D line flag ("Hidden") beside the texts in A:B; SH list L text, N SH code.
inline constexpr int kMaCodeCol = 3, kMaFlagCol = 4;
inline constexpr int kShCodeCol = 14;  // N
inline constexpr int kBmCodeCol = 27, kBmDescCol = 28, kBmBalanceCol = 29;  // AA, AB, AC
inline constexpr Cell MaTotal(int maRow) { return {kLists, maRow, kMaTotalCol}; }
// A:B of MA line r: its text and its second text ("SALES"), copied from the line definitions.
inline constexpr int kMaTextCol = 1, kMaSecondTextCol = 2;
inline constexpr Cell MaText(int maRow) { return {kLists, maRow, kMaTextCol}; }
inline constexpr Cell MaSecondText(int maRow) { return {kLists, maRow, kMaSecondTextCol}; }
inline constexpr Cell ListsTitle{kLists, 1, kMaTextCol};  // A1: "LINE DEFINITIONS", copied
// Any cell of the lists sheet by row and column.
inline constexpr Cell List(int row, int col) { return {kLists, row, col}; }
inline constexpr Cell ShTotal(int shRow) { return {kLists, shRow, kShTotalCol}; }
inline constexpr Cell CompositeCount{kLists, 1, 35};     // AI1: number of composites, text
inline constexpr Cell CompositeFormula{kLists, 2, 35};   // AI2: a new composite's balance

// Nominal records: one record a row from row 5 on.
inline constexpr int kFirstRecordRow = 5, kLastRecordRow = 16384;
namespace rec {
inline constexpr int UnmappedCode = 1, UnmappedBalance = 2;     // A, B: the unmapped list
// C, D: free columns; the nominal report parks the SH and BM codes there while it recalculates.
inline constexpr int ShCodeAside = 3, BmCodeAside = 4;
inline constexpr int Code = 5, Description = 6, MaCode = 7, ShCode = 8, BmCode = 9;  // E-I
inline constexpr int Balance = 10, Journal = 11, BalanceToDate = 12, Check = 13;     // J-M
inline constexpr int MonthMovement = 14, LastMonthEnd = 16;                          // N, P
inline constexpr int LastMonthCode = 27, LastMonthToDate = 28;  // AA, AB: Tolverin, E and L
                                                                // as the last month ended
}  // namespace rec
inline constexpr Cell Record(int row, int col) { return {kRecords, row, col}; }
// The unmapped-codes report (unmapped.vts, a copy of the records sheet) heads the list with
// the company's name and a caption, and writes "Total" two rows below the list.
inline constexpr Cell UnmappedCompany{kRecords, 1, 1};   // A1
inline constexpr Cell UnmappedCaption{kRecords, 2, 1};   // A2: "n Unmapped Nominal Codes"
inline constexpr Cell RecordsTitle{kRecords, 1, 5};      // E1: company and site
inline constexpr Cell RecordsSubtitle{kRecords, 2, 5};   // E2: a printed report's title
inline constexpr Cell TitleSpare{kRecords, 1, 8};        // H1: blanked before an export copies the titles
inline constexpr Cell SortCaption{kRecords, 2, 10};      // J2: a printed report's order
inline constexpr Cell RecordCount{kRecords, 1, 19};      // S1: records imported
inline constexpr Cell LastRecord{kRecords, 1, 20};       // T1: last record row less 4
inline constexpr Cell ErrorFlag{kRecords, 1, 21};        // U1: "Error" if any formula is
inline constexpr Cell UnmappedTotal{kRecords, 3, 19};    // S3
inline constexpr Cell BalancesTotal{kRecords, 4, 19};    // S4
inline constexpr Cell JournalsTotal{kRecords, 5, 19};    // S5
inline constexpr Cell ToDateTotal{kRecords, 6, 19};      // S6: balances to date
inline constexpr Cell ChecksTotal{kRecords, 7, 19};      // S7
inline constexpr Cell UnmappedCount{kRecords, 8, 19};    // S8
// Row 2, R:V: the templates of record columns J..M, copied 9 columns left.
inline constexpr int kRecordTemplateRow = 2, kRecordTemplateCol = 19;
inline constexpr Cell RecordTemplate(int col) { return {kRecords, kRecordTemplateRow, col + 9}; }  // col J-M

// Switch codes: pair k (1-12) at row 6 + k, debit MA code in B, credit MA code in E.
inline constexpr int kSwitchPairs = 12;
inline constexpr Cell SwitchDebit(int k) { return {kSwitches, 6 + k, 2}; }
inline constexpr Cell SwitchCredit(int k) { return {kSwitches, 6 + k, 5}; }
// A2:E50: the switch-code sheet as a backup takes it.
inline constexpr int kFirstSwitchSheetRow = 2, kLastSwitchSheetRow = 50;

// Vehicle schedule records: B2 vehicle departments, B5:B10 the account prefixes, B15 on
// the department numbers; records from row 5, code in E, SH code in G.
inline constexpr Cell VehicleDepartments{kVehicles, 2, 2};  // B2
inline constexpr int kVehiclePrefixes = 6;
inline constexpr Cell VehiclePrefix(int i) { return {kVehicles, 4 + i, 2}; }        // i 1-6
inline constexpr Cell VehicleDepartment(int i) { return {kVehicles, 14 + i, 2}; }   // i from 1
inline constexpr Cell VehicleRecordCount{kVehicles, 1, 19};  // S1
inline constexpr Cell VehicleLastRow{kVehicles, 1, 20};      // T1
inline constexpr int kFirstVehicleRow = 5, kLastVehicleRow = 16384;
namespace veh {
inline constexpr int Code = 5, Description = 6, ShCode = 7, ShDescription = 8;  // E-H
inline constexpr int Spare = 9;       // I: emptied with the record
inline constexpr int LastMoved = 16;  // P: a sort moves E:P together
}
inline constexpr Cell Vehicle(int row, int col) { return {kVehicles, row, col}; }

}  // namespace corvanel::madbase
