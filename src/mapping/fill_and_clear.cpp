#include "mapping/fill_and_clear.h"

#include "platform/book.h"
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

// The formula columns M-N, P-Q and V of the template row over first..last, then the
// clearing of M to V.
void MaStage(Book& b, int templateRow, int first, int last, Bar& bar,
             const std::function<double(int)>& barAt) {
    b.CopyRange(first, ma::MonthVariance, last, ma::Total, templateRow, ma::MonthVariance,
                templateRow, ma::Total);
    b.CopyRange(first, ma::Month, last, ma::BudgetToDate, templateRow, ma::Month, templateRow,
                ma::BudgetToDate);
    b.CopyRange(first, ma::YtdVariance, last, ma::YtdVariance, templateRow, ma::YtdVariance,
                templateRow, ma::YtdVariance);
    for (int r = first; r <= last; ++r) {
        if (MaLineOutOfUse(b, r) && ValuesAllZero(b, r))
            b.ClearRange(r, ma::MonthVariance, r, ma::YtdVariance, ClearKind::Contents);
        bar.Set(barAt(r));
    }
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
    if (stages & kFillShLines) {
        b.CopyRange(kFirstShRow, sh::Total, kLastShRow, sh::Total, kShTemplateRow, sh::Total,
                    kShTemplateRow, sh::Total);
        for (int r = kFirstShRow; r <= kLastShRow; ++r) {
            const std::string code = b.CellText(kData, r, sh::Code);
            // An SH line out of use loses its entries as well as its total.
            if (b.CellText(kData, r, sh::Use) == "Not Used" || code == "SH CODE" || code.empty())
                b.ClearRange(r, sh::Ledger, r, sh::Total, ClearKind::Contents);
            bar.Set(barStarts[2] + r * 20.0 / (kLastShRow - kFirstShRow));
        }
    }
}

}  // namespace corvanel
