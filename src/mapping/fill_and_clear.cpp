#include "mapping/fill_and_clear.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "workbooks/madata.h"

namespace corvanel {

namespace {

using madata::kData;
namespace ma = madata::ma;
namespace sh = madata::sh;
// Value columns that keep a line's formulas while any of them is not zero.
constexpr int kValueCols[] = {ma::Manual,       ma::Ledger, ma::Direct,   ma::LastMonth,
                              ma::BudgetBefore, ma::Budget, ma::LastYear, ma::LastYearBefore,
                              ma::LastYearWhole};

class Bar {
public:
    explicit Bar(const std::function<void(int)>& progress) : progress_(progress) {}
    void Set(double value) {
        const int v = static_cast<int>(static_cast<float>(value));
        if (progress_ && v != last_) progress_(v);
        last_ = v;
    }

private:
    const std::function<void(int)>& progress_;
    int last_ = -1;
};

bool MaLineOutOfUse(const Book& b, int r) {
    const std::string code = b.CellText(kData, r, ma::Code);
    return code.empty() || code == "MA CODE" || b.CellText(kData, r, ma::Use) == "Not Used";
}

bool ValuesAllZero(const Book& b, int r) {
    for (int c : kValueCols)
        if (b.CellNumber(kData, r, c) != 0) return false;
    return true;
}

// Whether a line about to be emptied (columns clearFrom to clearTo) is so already, with the
// template row's formats in the formula columns: filling and emptying it would leave it as
// it is. Most lines of a site are out of use, and month after month nothing changes there.
bool AlreadyEmptied(const Book& b, int row, int templateRow, int clearFrom, int clearTo,
                    std::initializer_list<int> formulaCols) {
    const Sheet& sheet = b.Data().sheets[kData - 1];
    for (int c = clearFrom; c <= clearTo; ++c) {
        const Cell* cell = sheet.Find(row, c);
        if (cell && (cell->formula || !cell->value.IsEmpty())) return false;
    }
    for (int c : formulaCols) {
        const Cell* cell = sheet.Find(row, c);
        const Cell* model = sheet.Find(templateRow, c);
        if ((cell ? cell->format : 0) != (model ? model->format : 0)) return false;
    }
    return true;
}

// Fills the lines first..last from the template row with copy(from, to), then empties those
// that toEmpty(row) picks and moves the bar. A line to be emptied that emptied(row) finds
// so already is left alone; the rest are filled in runs. The automatic recalculation is off
// (see the header), so the filling changes nothing the decisions read.
void FillThenEmpty(int first, int last, Bar& bar, const std::function<double(int)>& barAt,
                   const std::function<bool(int)>& toEmpty, const std::function<bool(int)>& emptied,
                   const std::function<void(int, int)>& copy, const std::function<void(int)>& empty) {
    std::vector<char> clear(std::size_t(last - first + 1), 0);
    int run = 0;
    for (int r = first; r <= last; ++r) {
        clear[std::size_t(r - first)] = toEmpty(r);
        if (clear[std::size_t(r - first)] && emptied(r)) {
            clear[std::size_t(r - first)] = 0;
            if (run) copy(run, r - 1);
            run = 0;
        } else if (!run) {
            run = r;
        }
    }
    if (run) copy(run, last);
    for (int r = first; r <= last; ++r) {
        if (clear[std::size_t(r - first)]) empty(r);
        bar.Set(barAt(r));
    }
}

// The formula columns M-N, P-Q and V of the template row over first..last, then the
// clearing of M to V.
void MaStage(Book& b, int templateRow, int first, int last, Bar& bar,
             const std::function<double(int)>& barAt) {
    FillThenEmpty(
        first, last, bar, barAt,
        [&](int r) { return MaLineOutOfUse(b, r) && ValuesAllZero(b, r); },
        [&](int r) {
            return AlreadyEmptied(b, r, templateRow, ma::MonthVariance, ma::YtdVariance,
                                  {ma::MonthVariance, ma::Total, ma::Month, ma::BudgetToDate,
                                   ma::YtdVariance});
        },
        [&](int from, int to) {
            b.CopyRange(from, ma::MonthVariance, to, ma::Total, templateRow, ma::MonthVariance,
                        templateRow, ma::Total);
            b.CopyRange(from, ma::Month, to, ma::BudgetToDate, templateRow, ma::Month, templateRow,
                        ma::BudgetToDate);
            b.CopyRange(from, ma::YtdVariance, to, ma::YtdVariance, templateRow, ma::YtdVariance,
                        templateRow, ma::YtdVariance);
        },
        [&](int r) { b.ClearRange(r, ma::MonthVariance, r, ma::YtdVariance, ClearKind::Contents); });
}

}  // namespace

void FillAndClearLines(Book& b, unsigned stages, const std::array<double, 3>& barStarts,
                       const std::function<void(int)>& progress) {
    using namespace madata;
    b.SetActiveSheet(kData);
    Bar bar(progress);
    // The trial-balance lines run on to the totals row.
    if (stages & kFillTrialBalanceLines)
        MaStage(b, kMaTemplateRow, kFirstMaRow, kMaTotalsRow, bar, [&](int r) {
            return barStarts[0] + r * 20.0 / (kMaTotalsRow - kFirstMaRow);
        });
    if (stages & kFillStatisticsLines)
        MaStage(b, kStatisticsTemplateRow, kFirstStatisticsRow, kLastStatisticsRow, bar, [&](int r) {
            return barStarts[1] +
                   (r - kFirstStatisticsRow) * 10.0 / (kLastStatisticsRow - kFirstStatisticsRow);
        });
    if (stages & kFillShLines)
        FillThenEmpty(
            kFirstShRow, kLastShRow, bar,
            [&](int r) { return barStarts[2] + r * 20.0 / (kLastShRow - kFirstShRow); },
            [&](int r) {
                // An SH line out of use loses its entries as well as its total.
                const std::string code = b.CellText(kData, r, sh::Code);
                return b.CellText(kData, r, sh::Use) == "Not Used" || code == "SH CODE" || code.empty();
            },
            [&](int r) { return AlreadyEmptied(b, r, kShTemplateRow, sh::Ledger, sh::Total, {sh::Total}); },
            [&](int from, int to) {
                b.CopyRange(from, sh::Total, to, sh::Total, kShTemplateRow, sh::Total, kShTemplateRow,
                            sh::Total);
            },
            [&](int r) { b.ClearRange(r, sh::Ledger, r, sh::Total, ClearKind::Contents); });
}

}  // namespace corvanel
