#pragma once
// ApplyHeadings: after a site's headings change, brings the copies of its line definitions
// into line with mahead.vts sheets 2 and 3 (the lookup lists of madbase.vts, the line
// columns of mahist.vts, madata.vts and of the company's macons.vts), re-spreads or clears
// the formulas of madata.vts and has mareport.vts recalculated.
//
// The steps, by number:
//   1 madbase.vts sheet 1 A:D      <- mahead sheet 2 A:D (MA lines)
//   2 mahist.vts sheets 1-5 A:D    <- mahead sheet 2 A:D
//   3 madata.vts sheet 1 A3:G3160  <- mahead sheet 2 A:G
//   4 madata.vts AA1:AC6100        <- mahead sheet 3 A1:C6100 (SH lines)
//   5 madata.vts AB1:AB6100        <- mahead sheet 3 E1:E6100 ("Used" / "Not Used")
//   6-8 FillAndClearLines on madata.vts, stages 1, 2 and 3
//   9 madata.vts recalculated and written
//  10 mareport.vts recalculated (against the madata.vts of this run) and written
//  11 macons.vts sheet 1 AA1:AC6100 <- mahead sheet 3 A1:C6100
//  12 madbase.vts sheet 1 L1:N6100  <- mahead sheet 3 A1:C6100
//
// Each workbook is read once and written once: madbase.vts takes steps 1 and 12 together
// when the first of them comes, madata.vts is written at step 9. A failure therefore leaves
// every workbook either as it was or brought into line.
#include <array>
#include <functional>
#include <vector>

#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel {
class Book;
struct SessionState;

struct HeadingsRun {
    std::vector<int> steps;                 // 1..12, in the order they run
    std::array<int, 13> progressAfter{};    // bar value after step i; 0 leaves the bar
    int lineFirstRow = mahead::kFirstMaRow;  // steps 1, 2: first row of sheet 2 taken
    int lineLastCol = mahead::ma_col::Flag;  // steps 1, 2: D, or C when the flag is not carried
    int historySheets = mahist::kLastYearSheet;  // step 2: the years and the budget
    int dataFirstRow = mahead::kFirstMaRow;  // step 3
    std::array<double, 3> fillBarStarts = {30, 50, 60};  // steps 6-8

    static HeadingsRun Full();    // the headings editor's Save: every step
    static HeadingsRun Import();  // the headings import: no formula fill and no clearing
};

// head holds the site's mahead.vts, recalculated; it serves as the copy source (its active
// sheet and selection change). Site and company folders come from s. progress (may be
// empty) receives the bar values. Throws std::runtime_error naming the workbook when one
// cannot be read or written; the workbooks written before stay written.
void ApplyHeadings(Book& head, const SessionState& s, const HeadingsRun& run,
                   const std::function<void(int)>& progress);

// Step 1 on a loaded madbase.vts: sheet 2 rows firstRow..3160, columns A..lastCol.
void PasteLineList(Book& dbase, Book& head, int firstRow, int lastCol);
// Step 12 on a loaded madbase.vts.
void PasteShLineList(Book& dbase, Book& head);

}  // namespace corvanel
