/*
 * Builds the pick list of lines, spreads an annual figure over the months and runs the check row
 * that shows whether a history sheet balances. The functions keep no state of their own and work
 * on the books passed in. SetUpCheckRow writes the formulas, FirstUnbalancedMonth reads their
 * results, and ClearCheckRow removes them again; after a change of months the book must be
 * recalculated before the result is read.
 */
#include "entry/change_data_lines.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/book.h"
#include "workbooks/mahead.h"

namespace corvanel {

namespace {

namespace ma_col = mahead::ma_col;
namespace sh_col = mahead::sh_col;
namespace h = mahist;

// The schedule structure sheet shares these columns of the line definitions.
static_assert(ma_col::Text == sh_col::Text && ma_col::Second == sh_col::Second &&
              ma_col::Code == sh_col::Code && ma_col::Used == sh_col::Used);

}  // namespace

std::vector<LineEntry> BuildLineList(const Book& head, int sheet, int firstRow, int lastRow,
                                     int sectionCol) {
    std::vector<LineEntry> list;
    for (int r = firstRow; r <= lastRow; ++r) {
        if (head.CellText(sheet, r, ma_col::Used) == "Not Used") continue;
        const Value code = head.CellValue(sheet, r, ma_col::Code);
        if (!code.IsNumber() || code.number == 0) continue;
        const double parent = head.CellNumber(sheet, r, sectionCol);
        std::string section;
        // The cell must hold a whole number in range before it is cast to a row. Values such as 0
        // or 2.5 leave the section name empty.
        if (parent >= 1 && parent <= 16384 && parent == std::floor(parent))
            section = head.CellText(sheet, static_cast<int>(parent), ma_col::Text);
        std::string text = head.CellText(sheet, r, ma_col::Text);
        // A line without text of its own borrows the text of the row above; the test on r keeps
        // the lookup from reaching row 0.
        if (text.empty() && r > 1) text = head.CellText(sheet, r - 1, ma_col::Text);
        list.push_back({head.CellText(sheet, r, ma_col::Code) + " - " + section + " - " + text +
                            " " + head.CellText(sheet, r, ma_col::Second),
                        r});
    }
    return list;
}

std::optional<std::array<long long, 12>> AnnualSpread(double annual) {
    // NaN would pass both range comparisons below, since comparisons with it are false, and then
    // reach the integer cast.
    if (!std::isfinite(annual)) return std::nullopt;
    const double rounded = std::nearbyint(annual);  // halves to even
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    std::array<long long, 12> months{};
    long long remainder = static_cast<long long>(rounded), share = 0;
    for (int m = 1; m <= 12; ++m) {
        remainder -= share;
        // Each share is the remainder divided by the months still to fill, so rounding differences
        // are carried forward. The divisor for month 12 is 1, which makes the total exact: 100
        // gives 8, 8, 8, 8, 8, 9, 8, 9, 8, 9, 8, 9.
        share = static_cast<long long>(std::nearbyint(static_cast<double>(remainder) / (13 - m)));
        months[m - 1] = share;
    }
    return months;
}

void SetUpCheckRow(Book& hist, int sheet) {
    // The formula is written for month 1 and copied across the other eleven. Its row numbers are
    // literal text and must be kept in step with kCheckRow and the trial-balance range.
    SetCellFormula(hist, h::Month(sheet, h::kCheckRow, 1), "round(sum(E5:E2396),0)");
    hist.CopyRangeFrom(sheet, h::kCheckRow, h::kFirstMonthCol + 1, h::kCheckRow, h::kLastMonthCol,
                       hist, sheet, h::kCheckRow, h::kFirstMonthCol, h::kCheckRow,
                       h::kFirstMonthCol);
    hist.SetCellFormula(sheet, h::kCheckRow, h::kYearCol, "sum(E2398:P2398)");
}

void ClearCheckRow(Book& hist, int sheet) {
    const int active = hist.ActiveSheet();
    // ClearRange takes no sheet and works on the active one, so the sheet is switched here and the
    // caller's active sheet restored afterwards.
    hist.SetActiveSheet(sheet);
    hist.ClearRange(h::kCheckRow, h::kFirstMonthCol, h::kCheckRow, h::kYearCol,
                    ClearKind::Contents);
    hist.SetActiveSheet(active);
}

int FirstUnbalancedMonth(const Book& hist, int sheet) {
    for (int m = 1; m <= 12; ++m)
        if (CellNumber(hist, h::Month(sheet, h::kCheckRow, m)) != 0) return m;
    return 0;
}

void ClearBudgetRows(Book& hist) {
    const int active = hist.ActiveSheet();
    hist.SetActiveSheet(h::kBudget);
    for (int i = 1; i <= h::kBudgetGapRows; ++i)
        hist.ClearRange(h::BudgetGapRow(i), h::kFirstMonthCol, h::BudgetGapRow(i), h::kLastMonthCol,
                        ClearKind::Contents);
    hist.SetActiveSheet(active);
}

}  // namespace corvanel
