// The department sheets 1-21 of the report templates: every MA line of the department's
// heading block in block order, the totals the headings mark computed here, a second-page
// heading at the split row, and on the Standard styles the parts and fast-fit block of
// sheets 15-17 whose line numbers the configuration's switch cell cuts short.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"

namespace corvanel::templates::report {

namespace {

using cells::Col;

std::string Title(int titleMa) {
    return Data(macol::Text, titleMa) + "&\" - \"&" + Data(madata::PeriodCaption) + "&\"\"";
}

// The MA row of the title of department d's statistics section (d 3..20).
int StatisticsTitle(int d) { return mahead::StatisticsTitleRow(mahead::StatisticsOfDepartment(d)); }

// Rows 3 to the switch row: the department's statistics lines, numbered 1, 2, ... down to
// the switch cell, which the configuration sets to -1 while the block is hidden.
void PartsBlock(RowWriter& w, Style style, int d) {
    const int lineCol = w.c.lineNo;
    for (int row = mareport::kFirstBlockRow; row <= SwitchRow(style); ++row) {
        const std::string lineNo = row == mareport::kFirstBlockRow
                                       ? "1"
                                       : "=" + Col(lineCol) + std::to_string(row - 1) + "+1";
        w.Line(row, StatisticsTitle(d) + 1 + row - mareport::kFirstBlockRow, 1, lineNo);
    }
}

// The balance sheet's current year profit carries the profit and loss result (credits
// negative, as the balance sheet shows them) besides anything posted to the line: the lines
// of a trial balance, a budget or a year of history add up to zero, so with the result on
// this line net assets meet capital and reserves in every column.
void CurrentYearProfit(Book& b, const Columns& c, int sheet, int row) {
    const int ma = madata::kCurrentYearProfitRow;
    auto withResult = [&](int col) {
        return Data(col, ma) + "+SUM('[madata.vts]AccountsData'!" + Col(col) +
               std::to_string(madata::kFirstMaRow) + ":" + Col(col) + std::to_string(madata::kLastProfitRow) + ")";
    };
    b.SetCellFormula(sheet, row, c.monthActual, withResult(macol::Month));
    b.SetCellFormula(sheet, row, c.monthBudget, withResult(macol::Budget));
    b.SetCellFormula(sheet, row, c.ytdActual, withResult(macol::Total));
    b.SetCellFormula(sheet, row, c.ytdBudget, withResult(macol::BudgetToDate));
    b.SetCellFormula(sheet, row, c.ytdLy, withResult(macol::LastYear));
    b.SetCellFormula(sheet, row, c.monthLy,
                     withResult(macol::LastYear) + "-(" + withResult(macol::LastYearBefore) + ")");
}

}  // namespace

void DepartmentSheet(Book& b, Style style, int d) {
    const Columns& c = ColumnsOf(style);
    const DepartmentPlan& plan = PlanOf(d);
    const Placement place = PlaceDepartment(style, d);
    RowWriter w{b, d, c};
    const int sign = d == 21 ? 1 : -1;  // profit and loss: sales and profit positive

    SetCellFormula(b, mareport::Caption(d), Data(madata::Title) + "&\"\"");
    SetCellFormula(b, mareport::Title(d), Title(plan.titleMa));
    // The parts and fast-fit block sits above the headings, which its hiding leaves first.
    const bool partsBlock = HasPartsBlock(style, d);
    if (partsBlock) PartsBlock(w, style, d);
    const int headingRow = partsBlock ? BlockEnd(style) + 1 : mareport::kHeadingRow;
    w.Headings(headingRow, "Month", "YTD");

    // Page 2: its title, then the column headings.
    const int second = place.secondHeading;
    SetCellFormula(b, mareport::SecondTitle(d, second), Title(plan.titleMa) + "&\" (continued)\"");
    w.Headings(second + mareport::kSecondHeadingOffset, "Month", "YTD");

    const std::string lineCol = Col(c.lineNo);
    for (int i = 0; i < int(plan.lines.size()); ++i) {
        const PlanLine& line = plan.lines[i];
        const int row = place.rowOf[i];
        std::string lineNo;
        if (!partsBlock) lineNo = std::to_string(i + 1);
        else if (i == 0) lineNo = "=MAX(" + lineCol + std::to_string(SwitchRow(style)) + ",0)+1";
        else lineNo = "=" + lineCol + std::to_string(place.rowOf[i - 1]) + "+1";
        if (!line.total) {
            w.Line(row, line.ma, sign, lineNo);
            if (line.ma == madata::kCurrentYearProfitRow) CurrentYearProfit(b, c, d, row);
            continue;
        }
        std::vector<int> rows;
        for (int part : line.parts) rows.push_back(place.rowOf[part]);
        w.Total(row, line.ma, rows, lineNo, "");
    }

    // The rows between the first page's last line and the second page's heading.
    const int firstLine = place.rowOf.empty() ? place.lastRow + 1 : place.rowOf.front();
    w.MarkEmptyRows(firstLine, place.lastRow, place.rowOf, second, IsStandard(style));

    std::vector<int> headings = {headingRow, second + mareport::kSecondHeadingOffset};
    std::vector<int> rows = place.rowOf;
    if (partsBlock)
        for (int row = SwitchRow(style); row >= mareport::kFirstBlockRow; --row)
            rows.insert(rows.begin(), row);
    FormatReportSheet(b, d, style, rows, headings);
    ReportPageSetup(b, d, style, place.lastRow);
}

}  // namespace corvanel::templates::report
