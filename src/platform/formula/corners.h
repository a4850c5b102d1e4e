#pragma once
// The corners of a stored reference at a formula's cell, inline for evaluation, which
// resolves every reference of every formula it evaluates.
#include <utility>

#include "platform/formula/formula.h"

namespace corvanel::formula::detail {

// Whole columns span every row and whole rows every column: those parts never move.
inline bool RelRow1(const Reference& r) { return !r.absRow1 && !r.wholeColumns; }
inline bool RelRow2(const Reference& r) { return !r.absRow2 && !r.wholeColumns; }
inline bool RelCol1(const Reference& r) { return !r.absCol1 && !r.wholeRows; }
inline bool RelCol2(const Reference& r) { return !r.absCol2 && !r.wholeRows; }

inline bool OnSheet(int row1, int col1, int row2, int col2) {
    return row1 >= 1 && row2 <= kMaxRows && col1 >= 1 && col2 <= kMaxCols && row1 <= kMaxRows &&
           col1 <= kMaxCols && row2 >= 1 && col2 >= 1;
}

// AbsoluteCorners (formula.h).
inline bool CornersAt(const Reference& stored, const CellPos& at, int& row1, int& col1, int& row2, int& col2) {
    if (stored.invalid) return false;
    row1 = stored.row1 + (RelRow1(stored) ? at.row : 0);
    row2 = stored.row2 + (RelRow2(stored) ? at.row : 0);
    col1 = stored.col1 + (RelCol1(stored) ? at.col : 0);
    col2 = stored.col2 + (RelCol2(stored) ? at.col : 0);
    if (!OnSheet(row1, col1, row2, col2)) return false;
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    return true;
}

}  // namespace corvanel::formula::detail
