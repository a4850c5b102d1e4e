#include "mapping/fill_and_clear.h"

#include "platform/book.h"

namespace corvanel {

namespace {

constexpr int kSheet = 1;
// Value columns that keep a line's formulas while any of them is not zero.
constexpr int kValueCols[] = {10, 11, 12, 15, 18, 19, 20, 21, 23};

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
    const std::string code = b.CellText(kSheet, r, 3);
    return code.empty() || code == "MA CODE" || b.CellText(kSheet, r, 5) == "Not Used";
}

bool ValuesAllZero(const Book& b, int r) {
    for (int c : kValueCols)
        if (b.CellNumber(kSheet, r, c) != 0) return false;
    return true;
}

// Columns 13-14, 16-17 and 22 of the template row over first..last, then the clearing.
void MaStage(Book& b, int templateRow, int first, int last, Bar& bar,
             const std::function<double(int)>& barAt) {
    b.CopyRange(first, 13, last, 14, templateRow, 13, templateRow, 14);
    b.CopyRange(first, 16, last, 17, templateRow, 16, templateRow, 17);
    b.CopyRange(first, 22, last, 22, templateRow, 22, templateRow, 22);
    for (int r = first; r <= last; ++r) {
        if (MaLineOutOfUse(b, r) && ValuesAllZero(b, r))
            b.ClearRange(r, 13, r, 22, ClearKind::Contents);
        bar.Set(barAt(r));
    }
}

}  // namespace

void FillAndClearLines(Book& b, unsigned stages, const std::array<double, 3>& barStarts,
                       const std::function<void(int)>& progress) {
    b.SetActiveSheet(kSheet);
    Bar bar(progress);
    if (stages & kFillTrialBalanceLines)
        MaStage(b, 4, 5, 2400, bar, [&](int r) { return barStarts[0] + r * 20.0 / 2395; });
    if (stages & kFillStatisticsLines)
        MaStage(b, 2404, 2405, 3003, bar,
                [&](int r) { return barStarts[1] + (r - 2405) * 10.0 / 598; });
    if (stages & kFillShLines) {
        b.CopyRange(5, 32, 6100, 32, 4, 32, 4, 32);
        for (int r = 5; r <= 6100; ++r) {
            const std::string code = b.CellText(kSheet, r, 29);
            // An SH line out of use loses its entries as well as its total.
            if (b.CellText(kSheet, r, 28) == "Not Used" || code == "SH CODE" || code.empty())
                b.ClearRange(r, 30, r, 32, ClearKind::Contents);
            bar.Set(barStarts[2] + r * 20.0 / 6095);
        }
    }
}

}  // namespace corvanel
