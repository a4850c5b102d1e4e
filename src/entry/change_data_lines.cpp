#include "entry/change_data_lines.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/book.h"

namespace corvanel {

std::vector<LineEntry> BuildLineList(const Book& head, int sheet, int firstRow, int lastRow,
                                     int sectionCol) {
    std::vector<LineEntry> list;
    for (int r = firstRow; r <= lastRow; ++r) {
        if (head.CellText(sheet, r, 5) == "Not Used") continue;
        const Value code = head.CellValue(sheet, r, 3);
        if (!code.IsNumber() || code.number == 0) continue;
        const double parent = head.CellNumber(sheet, r, sectionCol);
        std::string section;
        if (parent >= 1 && parent <= 16384 && parent == std::floor(parent))
            section = head.CellText(sheet, static_cast<int>(parent), 1);
        std::string text = head.CellText(sheet, r, 1);
        if (text.empty() && r > 1) text = head.CellText(sheet, r - 1, 1);
        list.push_back({head.CellText(sheet, r, 3) + " - " + section + " - " + text + " " +
                            head.CellText(sheet, r, 2),
                        r});
    }
    return list;
}

std::optional<std::array<long long, 12>> AnnualSpread(double annual) {
    if (!std::isfinite(annual)) return std::nullopt;
    const double rounded = std::nearbyint(annual);  // halves to even
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    std::array<long long, 12> months{};
    long long remainder = static_cast<long long>(rounded), share = 0;
    for (int m = 1; m <= 12; ++m) {
        remainder -= share;
        share = static_cast<long long>(std::nearbyint(static_cast<double>(remainder) / (13 - m)));
        months[m - 1] = share;
    }
    return months;
}

void SetUpCheckRow(Book& hist, int sheet) {
    hist.SetCellFormula(sheet, kCheckRow, 5, "round(sum(E5:E2396),0)");
    hist.CopyRangeFrom(sheet, kCheckRow, 6, kCheckRow, 16, hist, sheet, kCheckRow, 5, kCheckRow, 5);
    hist.SetCellFormula(sheet, kCheckRow, 17, "sum(E2398:P2398)");
}

void ClearCheckRow(Book& hist, int sheet) {
    const int active = hist.ActiveSheet();
    hist.SetActiveSheet(sheet);
    hist.ClearRange(kCheckRow, 5, kCheckRow, 17, ClearKind::Contents);
    hist.SetActiveSheet(active);
}

int FirstUnbalancedMonth(const Book& hist, int sheet) {
    for (int m = 1; m <= 12; ++m)
        if (hist.CellNumber(sheet, kCheckRow, 4 + m) != 0) return m;
    return 0;
}

void ClearBudgetRows(Book& hist) {
    const int active = hist.ActiveSheet();
    hist.SetActiveSheet(5);
    for (int i = 1; i <= 18; ++i) hist.ClearRange(120 * i + 3, 5, 120 * i + 3, 16, ClearKind::Contents);
    hist.SetActiveSheet(active);
}

}  // namespace corvanel
