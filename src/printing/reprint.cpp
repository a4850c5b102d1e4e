// The re-print's data: the month chosen rebuilt in memory from the history, so that the
// report workbook's formulas compute that month's accounts. Nothing is written to disk.
#include <stdexcept>
#include <string>

#include "platform/book.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"

namespace corvanel::printing {

namespace {

constexpr int kFirst = madata::kFirstMaRow, kLast = madata::kLastMaRow;  // the MA rows
using mahist::kBudget;
using mahist::kCurrentYear;
using mahist::kLastYear;
using mahist::MonthCol;
namespace ma = madata::ma;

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
    const int d = madata::kData;
    // A whole column of the data's MA rows.
    auto clear = [&](int col) { data.ClearRange(kFirst, col, kLast, col, ClearKind::Contents); };
    auto copy = [&](int col, int histSheet, int histCol) {
        data.CopyRangeFrom(d, kFirst, col, kLast, col, hist, histSheet, kFirst, histCol, kLast, histCol);
    };
    if (m == 1) {
        clear(ma::LastMonth);
        clear(ma::LastYearBefore);
    } else {
        CopyColumnValues(data, d, ma::LastMonth, hist, kCurrentYear, MonthCol(m - 1), kFirst, kLast);
    }
    CopyColumnValues(data, d, ma::Total, hist, kCurrentYear, MonthCol(m), kFirst, kLast);
    clear(ma::BudgetBefore);
    // The template's budget to date adds the month's budget to the one before: month by
    // month it carries the budget so far into the column before.
    for (int i = 1; i <= m; ++i) {
        copy(ma::Budget, kBudget, MonthCol(i));
        data.Recalc();
        if (i == m) break;
        CopyColumnValues(data, d, ma::BudgetBefore, data, d, ma::BudgetToDate, kFirst, kLast);
    }
    copy(ma::LastYear, kLastYear, MonthCol(m));
    if (m != 1) copy(ma::LastYearBefore, kLastYear, MonthCol(m - 1));
    copy(ma::LastYearWhole, kLastYear, MonthCol(12));
    SetCellNumber(data, madata::Period, m);
    SetCellText(data, madata::PeriodCaption, s.ReprintMonthText);
    data.SetAutoRecalc(true);
    data.Recalc();
}

}  // namespace corvanel::printing
