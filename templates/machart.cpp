// machart.vts: one sheet per department with its two charts. The formulas read the site's
// history (mahist.vts, bound by the build) and the company's periods (madate.vts) for the
// month headings. The values block charts the figure the department's report shows: its
// net profit (a total the report works out from its lines, so the history keeps no row of
// it) or, for the balance sheet, its net current assets, each added up here from the same
// lines the report adds. History keeps year-to-date figures of the current year ("M" lines
// keep month amounts, balance-sheet lines balances) and month amounts of the budget. Profit
// and loss lines hold credits as negatives: they are turned round so that a profit charts
// upwards.
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/machart.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"
#include "workbooks/machart.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"

namespace corvanel::templates {

namespace {

namespace mc = corvanel::machart;
using cells::Col;

std::string At(int col, int row) { return Col(col) + std::to_string(row); }

struct Run {
    int first, last;
};

// Consecutive rows as ranges.
std::vector<Run> RunsOf(const std::vector<int>& rows) {
    std::vector<Run> runs;
    for (int r : rows) {
        if (!runs.empty() && runs.back().last + 1 == r) runs.back().last = r;
        else runs.push_back({r, r});
    }
    return runs;
}

struct Line {
    std::vector<Run> runs;  // the history rows added up; none = the department keeps no such line
    bool balance = false;
    std::string caption;
};

// The rows the department's report adds up to the line the values block charts.
Line ValuesLine(int d) {
    const report::DepartmentPlan& plan = report::PlanOf(d);
    Line line{{}, mc::ValuesAreBalance(d),
              mc::ValuesAreBalance(d) ? "Working Capital v Budget" : "Profit v Budget"};
    for (int i = 0; i < int(plan.lines.size()); ++i)
        if (plan.lines[i].ma == mc::ValuesHistoryRow(d)) line.runs = RunsOf(report::LeafRows(d, i));
    return line;
}

Line UnitsLine(int d) {
    const int row = mc::UnitsHistoryRow(d);
    Line line{{}, false, row ? "Units Sold v Budget" : "Units Sold v Budget (not kept)"};
    if (row) line.runs = {{row, row}};
    return line;
}

std::string Range(const char* sheet, int col, const Run& run) {
    return "'[mahist.vts]" + std::string(sheet) + "'!" + At(col, run.first) + ":" + At(col, run.last);
}

// The month's figure of the lines: a balance as it stands; otherwise the month's movement
// of the year-to-date lines and the month amount of the "M" lines.
std::string MonthFigure(const Line& line, int m) {
    const char* year = "Current Year";
    std::string f;
    for (const Run& run : line.runs) {
        const std::string now = Range(year, mahist::MonthCol(m), run);
        if (!f.empty()) f += "+";
        if (line.balance) {
            f += "SUM(" + now + ")";
            continue;
        }
        const std::string flags = Range(year, mahist::line::Flag, run);
        f += "SUMIF(" + flags + ",\"<>M\"," + now + ")+SUMIF(" + flags + ",\"M\"," + now + ")";
        if (m > 1) f += "-SUMIF(" + flags + ",\"<>M\"," + Range(year, mahist::MonthCol(m - 1), run) + ")";
    }
    return f;
}

std::string BudgetFigure(const Line& line, int m) {
    std::string f;
    for (const Run& run : line.runs) f += (f.empty() ? "SUM(" : "+SUM(") + Range("Budget", mahist::MonthCol(m), run) + ")";
    return f;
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
    const int firstMonth = block.MonthRow(1);
    for (int m = 1; m <= 12; ++m) {
        const int row = block.MonthRow(m);
        const workbooks::Cell heading = madate::MonthHeader(m);
        b.SetCellFormula(d, row, mc::col::Month,
                         "'[madate.vts]Periods'!" + At(heading.col, heading.row) + "&\"\"");
        b.SetCellFormula(d, row, mc::col::CumulativeMonth, At(mc::col::Month, row));
        if (line.runs.empty()) continue;
        b.SetCellFormula(d, row, mc::col::ActualFormula, sign + "(" + MonthFigure(line, m) + ")");
        b.SetCellFormula(d, row, mc::col::Budget, sign + "(" + BudgetFigure(line, m) + ")");
        // A balance stands as it is; movements and month amounts add up to the date.
        auto toDate = [&](int col) {
            return line.balance ? At(col, row)
                                : "SUM(" + Col(col) + "$" + std::to_string(firstMonth) + ":" + At(col, row) + ")";
        };
        b.SetCellFormula(d, row, mc::col::CumulativeFormula, toDate(mc::col::ActualFormula));
        b.SetCellFormula(d, row, mc::col::CumulativeBudget, toDate(mc::col::Budget));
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
