// machart.vts: one sheet per department with its two charts. The formulas read the site's
// history (mahist.vts, bound by the build) and the company's periods (madate.vts) for the
// month headings. History keeps year-to-date figures of the current year and month amounts
// of the budget, so the monthly actual figure is the difference of two months and the
// cumulative budget a running sum. Profit and loss lines hold credits as negatives: their
// figures are turned round so that a profit charts upwards; working capital is a balance.
#include <string>

#include "platform/book.h"
#include "templates/machart.h"
#include "templates/session_templates.h"
#include "workbooks/machart.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"

namespace corvanel::templates {

namespace {

namespace mc = corvanel::machart;
using cells::Col;

std::string At(int col, int row) { return Col(col) + std::to_string(row); }

struct Line {
    int ma = 0;          // history row; 0 = the department keeps no such line
    bool balance = false;
    std::string caption;
};

Line ValuesLine(int d) {
    return {mc::ValuesHistoryRow(d), mc::ValuesAreBalance(d),
            mc::ValuesAreBalance(d) ? "Working Capital v Budget" : "Profit v Budget"};
}

Line UnitsLine(int d) {
    const int row = mc::UnitsHistoryRow(d);
    return {row, false, row ? "Units Sold v Budget" : "Units Sold v Budget (not kept)"};
}

std::string History(const char* sheet, int m, int ma) {
    return "'[mahist.vts]" + std::string(sheet) + "'!" + At(mahist::MonthCol(m), ma);
}

void ChartBlock(Book& b, int d, const mc::Block& block, const Line& line, bool profit) {
    b.SetCellText(d, block.CaptionRow(), 1, line.caption);
    const std::string first = std::to_string(block.HeaderRow());
    const std::string last = std::to_string(block.MonthRow(12));
    b.SetCellText(d, block.rangeRow, mc::kMonthlyRangeCol, "A" + first + ":C" + last);
    b.SetCellText(d, block.rangeRow, mc::kCumulativeRangeCol, "E" + first + ":G" + last);
    const int header = block.HeaderRow();
    b.SetCellText(d, header, mc::col::Month, "Month");
    b.SetCellText(d, header, mc::col::Actual, "Actual");
    b.SetCellText(d, header, mc::col::Budget, "Budget");
    b.SetCellText(d, header, mc::col::CumulativeMonth, "Month");
    b.SetCellText(d, header, mc::col::CumulativeActual, "Actual");
    b.SetCellText(d, header, mc::col::CumulativeBudget, "Budget");
    b.SetCellText(d, header, mc::col::ActualFormula, "Monthly");
    b.SetCellText(d, header, mc::col::CumulativeFormula, "Cumulative");
    const std::string sign = profit && !line.balance ? "-" : "";
    for (int m = 1; m <= 12; ++m) {
        const int row = block.MonthRow(m);
        const workbooks::Cell heading = madate::MonthHeader(m);
        b.SetCellFormula(d, row, mc::col::Month,
                         "'[madate.vts]Periods'!" + At(heading.col, heading.row) + "&\"\"");
        b.SetCellFormula(d, row, mc::col::CumulativeMonth, At(mc::col::Month, row));
        if (line.ma == 0) continue;
        const std::string actual = History("Current Year", m, line.ma);
        std::string monthly = actual;
        if (m > 1 && !line.balance) monthly += "-" + History("Current Year", m - 1, line.ma);
        b.SetCellFormula(d, row, mc::col::ActualFormula, sign + "(" + monthly + ")");
        b.SetCellFormula(d, row, mc::col::CumulativeFormula, sign + "(" + actual + ")");
        const std::string budget = History("Budget", m, line.ma);
        b.SetCellFormula(d, row, mc::col::Budget, sign + "(" + budget + ")");
        const std::string toDate =
            line.balance ? budget
                         : "SUM('[mahist.vts]Budget'!" + At(mahist::MonthCol(1), line.ma) + ":" +
                               At(mahist::MonthCol(m), line.ma) + ")";
        b.SetCellFormula(d, row, mc::col::CumulativeBudget, sign + "(" + toDate + ")");
    }
    CellFormat bold;
    bold.bold = true;
    b.SetFormat(d, block.CaptionRow(), 1, block.CaptionRow(), 1, bold);
    b.SetFormat(d, header, mc::col::Month, header, mc::col::CumulativeFormula, bold);
    CellFormat amount;
    amount.numberFormat = "#,##0;-#,##0";
    b.SetFormat(d, block.MonthRow(1), mc::col::Actual, block.MonthRow(12), mc::col::Budget, amount);
    b.SetFormat(d, block.MonthRow(1), mc::col::CumulativeActual, block.MonthRow(12),
                mc::col::CumulativeFormula, amount);
}

}  // namespace

void BuildMachart(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(mc::kDepartments);
    for (int d = 1; d <= mc::kDepartments; ++d) {
        b.SetSheetName(d, mc::SheetName(d));
        b.SetCellText(d, 1, 1, "DEPARTMENT " + std::to_string(d) + " CHARTS");
        ChartBlock(b, d, mc::Values, ValuesLine(d), true);
        ChartBlock(b, d, mc::Units, UnitsLine(d), false);
    }
    b.SetActiveSheet(1);
    b.SetAutoRecalc(true);
}

}  // namespace corvanel::templates
