#pragma once
// matext.vts: the text-export template of the group Tolverin. The program pastes the site's
// madata.vts sheet 1 into the data sheet (madata column c in column c + 1) with the MA and
// SH codes copied beside it; the layout sheet's formulas build one line per MA and SH row,
// which the program freezes, stamps with the site number and month, thins out and writes
// as tab-separated text without the working columns H and L:O.
#include "workbooks/cell.h"

namespace corvanel::matext {

using workbooks::Cell;

inline constexpr int kLayout = 1, kData = 2;

// ---- Sheet 2: the site's data ----------------------------------------------------------
inline constexpr int kDataRows = 16384, kDataCols = 60;  // madata sheet 1, A:BH
inline constexpr int kDataOffset = 1;                    // madata column c lands in c + 1
inline constexpr int kCodeRows = 3160;
inline constexpr int kMaCodeCol = 1, kMaCodeSource = 4;  // A := D (madata C, the MA code)
inline constexpr int kShCodeCol = 27, kShCodeSource = 30;  // AA := AD (madata AC, the SH code)

// ---- Sheet 1: the lines ----------------------------------------------------------------
namespace col {
inline constexpr int SiteNo = 1;      // A: written by the program
inline constexpr int Month = 2;       // B: written by the program
inline constexpr int Dept = 3;        // C
inline constexpr int Text = 4;        // D
inline constexpr int Code = 5;        // E: MA code, or SH code + 5000
inline constexpr int Total = 6;       // F: cumulative total
inline constexpr int Keep = 7;        // G: the month's value; the last line the control total
inline constexpr int Unmapped = 8;    // H: 1 on a line of values without its code (dropped)
inline constexpr int Budget = 9;      // I: the month's budget
inline constexpr int Variance = 10;   // J: G - I
inline constexpr int Kind = 11;       // K: "A" account line, "S" schedule line
inline constexpr int Mark = 12;       // L: "DELETE" on a line without a code (dropped)
inline constexpr int LastFrozen = 9;  // A:I are frozen before the data sheet goes
inline constexpr int FirstDropped = 12, LastDropped = 15;  // L:O, after H has gone: K:N
}  // namespace col
inline constexpr Cell FirstLineRow{kLayout, 2, 14};   // N2
inline constexpr Cell LastLineRow{kLayout, 5, 14};    // N5
inline constexpr Cell UnmappedCount{kLayout, 11, 14}; // N11
inline constexpr char kDeleteMark[] = "DELETE";

// Line rows: MA row m (5-3160) at row m - 3, SH row s (5-6100) at row 3153 + s.
inline constexpr int kFirstMaRow = 5, kLastMaRow = 3160, kFirstShRow = 5, kLastShRow = 6100;
constexpr int MaLineRow(int m) { return m - 3; }
constexpr int ShLineRow(int s) { return MaLineRow(kLastMaRow) + 1 + s - kFirstShRow; }
inline constexpr int kFirstLine = MaLineRow(kFirstMaRow), kLastLine = ShLineRow(kLastShRow);

}  // namespace corvanel::matext
