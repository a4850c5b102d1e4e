// The Dravel layout's rolling month columns of madata.vts: for each MA line the twelve
// months that end with the last closed month, column 57 the newest, and a balancing entry in
// row 2385 so that every month column totals zero over the trial-balance lines.
#include <optional>
#include <vector>

#include "generate/rebuild.h"
#include "platform/book.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"

namespace corvanel {

namespace {

using madata::kData;
namespace ma = madata::ma;
constexpr int kFirst = madata::kFirstMaRow, kLast = madata::kLastMaRow;
constexpr int kOldest = madata::kOldestRollingCol, kNewest = madata::kNewestRollingCol;
constexpr int kBalanceRow = madata::kRollingBalanceRow, kTotalsRow = madata::kMaTotalsRow;
using mahist::MonthCol;

// How a line's month value comes out of its history.
enum class LineKind { Stored, Movement };
struct Line {
    LineKind kind;
    bool coded;
};

// As the month end rolls them: "M" lines and the balance-sheet rows hold their month's value
// as stored; every other row holds cumulative values, so its month is the difference to the
// month before. A row without a code is no exception: the ledger may still put figures on it.
Line LineOf(const Book& data, int r) {
    const bool coded = !CellText(data, madata::MaCell(r, ma::Code)).empty();
    if (CellText(data, madata::MaCell(r, ma::Kind)) == "M") return {LineKind::Stored, coded};
    if (r >= madata::kFirstBalanceSheetRow && r <= madata::kLastBalanceSheetRow)
        return {LineKind::Stored, coded};
    return {LineKind::Movement, coded};
}

// Month m of every line from a history sheet into column col; a line without a code and
// without a figure is left empty.
void PutMonth(Book& data, const Book& hist, int sheet, int m, int col, const std::vector<Line>& lines) {
    for (int r = kFirst; r <= kLast; ++r) {
        const Line line = lines[r - kFirst];
        double value = CellNumber(hist, mahist::Month(sheet, r, m));
        if (line.kind == LineKind::Movement && m > 1) value -= CellNumber(hist, mahist::Month(sheet, r, m - 1));
        if (line.coded || value != 0) SetCellNumber(data, madata::MaCell(r, col), value);
        else data.ClearCell(kData, r, col);
    }
}

}  // namespace

void RebuildRollingMonths(Book& data, const Book& hist, int period) {
    data.SetActiveSheet(kData);
    // The line definitions do not change here, so each line is classified once.
    std::vector<Line> lines;
    lines.reserve(kLast - kFirst + 1);
    for (int r = kFirst; r <= kLast; ++r) lines.push_back(LineOf(data, r));

    // Last year's twelve months, then one step left for each closed month of this year.
    data.CopyRangeFrom(kData, kFirst, kOldest, kLast, kOldest, hist, mahist::kLastYear, kFirst,
                       MonthCol(1), kLast, MonthCol(1));
    for (int k = 2; k <= 12; ++k) PutMonth(data, hist, mahist::kLastYear, k, kOldest - 1 + k, lines);
    for (int m = 1; m < period; ++m) {
        data.MoveRange(kFirst, kOldest + 1, kLast, kNewest, 0, -1);
        PutMonth(data, hist, mahist::kCurrentYear, m, kNewest, lines);
    }

    // The totals stay in the saved book as formulas; row 2385 takes each column's difference.
    data.SetCellFormula(kData, kTotalsRow, kOldest, "SUM(AT5:AT2396)");
    data.FillRight(kTotalsRow, kOldest, kTotalsRow, kNewest);
    data.Recalc();
    for (int c = kOldest; c <= kNewest; ++c)
        SetCellNumber(data, madata::MaCell(kBalanceRow, c),
                      CellNumber(data, madata::MaCell(kBalanceRow, c)) -
                          CellNumber(data, madata::MaCell(kTotalsRow, c)));
}

}  // namespace corvanel
