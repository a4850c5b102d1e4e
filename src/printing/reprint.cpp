// The re-print's data: the month chosen rebuilt in memory from the history, so that the
// report workbook's formulas compute that month's accounts. Nothing is written to disk.
#include <stdexcept>
#include <string>

#include "platform/book.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/session_state.h"

namespace corvanel::printing {

namespace {

constexpr int kFirst = 5, kLast = 3160;  // the MA rows
constexpr int kCurrentYear = 1, kLastYear = 2, kBudget = 5;

}  // namespace

void CopyColumnValues(Book& dst, int dstSheet, int dstCol, const Book& src, int srcSheet,
                      int srcCol, int row1, int row2) {
    for (int r = row1; r <= row2; ++r) {
        const Value v = src.CellValue(srcSheet, r, srcCol);
        if (v.IsNumber()) dst.SetCellNumber(dstSheet, r, dstCol, v.number);
        else if (v.IsText() && !v.text.empty()) dst.SetCellText(dstSheet, r, dstCol, v.text);
        else if (!dst.CellIsEmpty(dstSheet, r, dstCol) || dst.CellIsFormula(dstSheet, r, dstCol))
            dst.ClearCell(dstSheet, r, dstCol);
    }
}

void RebuildReprintData(PrintBooks& books) {
    const SessionState& s = Session();
    const int m = s.ReprintMonth;
    if (m < 1 || m > 11) throw std::runtime_error("There is no month " + std::to_string(m) + " to re-print");
    Book& data = books.Madata;
    Book& hist = books.MaHist;
    data.ReadFile(s.SiteFolder + "madata.vts");
    hist.ReadFile(s.SiteFolder + "mahist.vts");
    data.SetAutoRecalc(false);
    if (m == 1) {
        data.ClearRange(kFirst, 15, kLast, 15, ClearKind::Contents);
        data.ClearRange(kFirst, 21, kLast, 21, ClearKind::Contents);
    } else {
        CopyColumnValues(data, 1, 15, hist, kCurrentYear, m + 3, kFirst, kLast);
    }
    CopyColumnValues(data, 1, 14, hist, kCurrentYear, m + 4, kFirst, kLast);
    data.ClearRange(kFirst, 18, kLast, 18, ClearKind::Contents);
    // Column 17 is the template's budget to date of columns 18 and 19: month by month it
    // carries the budget so far into column 18.
    for (int i = 1; i <= m; ++i) {
        data.CopyRangeFrom(1, kFirst, 19, kLast, 19, hist, kBudget, kFirst, i + 4, kLast, i + 4);
        data.Recalc();
        if (i == m) break;
        CopyColumnValues(data, 1, 18, data, 1, 17, kFirst, kLast);
    }
    data.CopyRangeFrom(1, kFirst, 20, kLast, 20, hist, kLastYear, kFirst, m + 4, kLast, m + 4);
    if (m != 1) data.CopyRangeFrom(1, kFirst, 21, kLast, 21, hist, kLastYear, kFirst, m + 3, kLast, m + 3);
    data.CopyRangeFrom(1, kFirst, 23, kLast, 23, hist, kLastYear, kFirst, 16, kLast, 16);
    data.SetCellNumber(1, 4, 25, m);
    data.SetCellText(1, 5, 25, s.ReprintMonthText);
    data.SetAutoRecalc(true);
    data.Recalc();
}

}  // namespace corvanel::printing
