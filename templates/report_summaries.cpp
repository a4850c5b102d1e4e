// The summary sheets 22-25. The vehicle, aftersales and trading summaries list their
// departments' sales, gross profit and net profit (read from the department sheets'
// totals), each section with its total; the company summary nets the trading result with
// administration and overheads, and lists every department's result on its second page.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"

namespace corvanel::templates::report {

namespace {

struct Group { int first, last; };
// Summaries 1-3: vehicle departments, aftersales departments, every trading department.
const Group kGroups[3] = {{3, 11}, {12, 18}, {3, 20}};

struct Section {
    const char* caption;
    int DepartmentPlan::*total;
};
const Section kSections[3] = {
    {"SALES", &DepartmentPlan::salesTotal},
    {"GROSS PROFIT", &DepartmentPlan::grossProfit},
    {"NET PROFIT", &DepartmentPlan::netProfit},
};

// The row of department d's total (an index into its plan) on its sheet.
int RowOfTotal(Style style, int d, int index) {
    return PlaceDepartment(style, d).rowOf[index];
}

// Group summaries: sections 1 and 2 from row 5 on page 1, the third first on page 2; each
// a caption, a line per department and the total.
int SectionFirstRow(Style style, int k, int section) {
    const Group& g = kGroups[k - 1];
    const int lines = g.last - g.first + 1;
    if (section < 3) return mareport::kFirstLineRow + (section - 1) * (lines + 3);
    const int split = SplitRowOf(style, mareport::SummarySheet(k));
    return split + mareport::SecondHeadingRows(IsStandard(style));
}
int SectionTotalRow(Style style, int k, int section) {
    const Group& g = kGroups[k - 1];
    return SectionFirstRow(style, k, section) + 1 + (g.last - g.first + 1);
}

std::string DepartmentTitle(int d) { return "=" + Data(macol::Text, PlanOf(d).titleMa) + "&\"\""; }
std::string DepartmentUnused(int d) {
    return Data(macol::Use, PlanOf(d).titleMa) + "=\"Not Used\"";
}

class SummaryWriter {
public:
    SummaryWriter(Book& b, Style style, int sheet)
        : b_(b), style_(style), sheet_(sheet), splitRow_(SplitRowOf(style, sheet)),
          w_{b, sheet, ColumnsOf(style)} {
        // A customer's weekly controls read sheet 25 by the Standard marker columns.
        if (sheet == mareport::kCompanySummarySheet && style == Style::Other) {
            w_.extraMarker1 = mareport::StandardColumns.marker1;
            w_.extraMarker2 = mareport::StandardColumns.marker2;
        }
    }

    // Title rows, headings, and the page-2 heading; returns the first line row.
    int Frame(const std::string& title) {
        SetCellFormula(b_, mareport::Caption(sheet_), Data(madata::Title) + "&\"\"");
        SetCellFormula(b_, mareport::Title(sheet_),
                       "\"" + title + " - \"&" + Data(madata::PeriodCaption) + "&\"\"");
        w_.Headings(mareport::kHeadingRow, "Month", "YTD");
        second_ = splitRow_;
        SetCellFormula(b_, mareport::SecondTitle(sheet_, second_),
                       "\"" + title + " (continued) - \"&" + Data(madata::PeriodCaption) + "&\"\"");
        w_.Headings(second_ + mareport::kSecondHeadingOffset, "Month", "YTD");
        return mareport::kFirstLineRow;
    }
    int SecondPageRow() const { return second_ + mareport::SecondHeadingRows(IsStandard(style_)); }

    void Caption(int row, const std::string& text) {
        rows_.push_back(row);
        b_.SetCellText(sheet_, row, w_.c.text, text);
        CellFormat bold;
        bold.bold = true;
        b_.SetFormat(sheet_, row, w_.c.text, row, w_.c.text, bold);
    }
    int NextLineNo() { return ++lineNo_; }
    // The writer of row `row`, which is then formatted as a report row.
    RowWriter& Rows(int row) {
        rows_.push_back(row);
        return w_;
    }

    void Finish(int lastRow) {
        std::sort(rows_.begin(), rows_.end());
        // The rows between the sections and before the second page.
        w_.MarkEmptyRows(mareport::kFirstLineRow, lastRow, rows_, second_, IsStandard(style_));
        FormatReportSheet(b_, sheet_, style_, rows_,
                          {mareport::kHeadingRow, second_ + mareport::kSecondHeadingOffset});
        ReportPageSetup(b_, sheet_, style_, lastRow);
    }

private:
    Book& b_;
    Style style_;
    int sheet_, splitRow_, second_ = 0, lineNo_ = 0;
    RowWriter w_;
    std::vector<int> rows_;
};

// One section of a group summary: a line per department, then the section's total.
int GroupSection(SummaryWriter& s, Style style, const Group& g, const Section& sec, int row) {
    s.Caption(row++, sec.caption);
    std::vector<int> rows;
    for (int d = g.first; d <= g.last; ++d) {
        const DepartmentPlan& plan = PlanOf(d);
        const int index = plan.*sec.total;
        const int source = RowOfTotal(style, d, index);
        s.Rows(row).Linked(row, plan.lines[index].ma, {{d, source}}, std::to_string(s.NextLineNo()),
                        DepartmentTitle(d), DepartmentUnused(d));
        rows.push_back(row++);
    }
    s.Rows(row).Total(row, 0, rows, std::to_string(s.NextLineNo()), std::string("TOTAL ") + sec.caption);
    return row;
}

// The summary-code view of a group summary (its own print area, beside the report): the
// month and year-to-date figures of the group's departments added up by the summary codes
// of their lines. The Standard styles keep it clear of the marker columns.
void SummaryCodes(Book& b, Style style, int sheet, const Group& g) {
    const mareport::CodeColumns& cc =
        IsStandard(style) ? mareport::StandardCodeColumns : mareport::OtherCodeColumns;
    const int cols[] = {cc.code, cc.monthActual, cc.monthBudget, cc.ytdActual, cc.ytdBudget};
    const char* captions[] = {"Summary Code", "Month Actual", "Month Budget", "YTD Actual",
                              "YTD Budget"};
    for (int i = 0; i < 5; ++i) b.SetCellText(sheet, mareport::kCodeHeadingRow, cols[i], captions[i]);
    const int first = PlanOf(g.first).lines.front().ma, last = PlanOf(g.last).lines.back().ma;
    auto range = [&](int col) {
        return Data(col, first) + ":" + cells::Col(col) + std::to_string(last);
    };
    struct Codes { char letter; int count; int codeCol; };
    // Trading codes (sales S, costs C) sit in column G of the line definitions, expense
    // codes (E) in column F.
    const Codes kinds[] = {{'S', 7, macol::TradingCode}, {'C', 6, macol::TradingCode},
                           {'E', 28, macol::ExpenseCode}};
    int row = mareport::kFirstCodeRow;
    for (const Codes& kind : kinds) {
        for (int n = 1; n <= kind.count; ++n, ++row) {
            const std::string code = std::string(1, kind.letter) + std::to_string(n);
            b.SetCellText(sheet, row, cols[0], code);
            const int values[] = {macol::Month, macol::Budget, macol::Total, macol::BudgetToDate};
            for (int i = 0; i < 4; ++i)
                b.SetCellFormula(sheet, row, cols[i + 1], "-SUMIF(" + range(kind.codeCol) + ",\"" +
                                                              code + "\"," + range(values[i]) + ")");
        }
    }
    CellFormat amount;
    amount.numberFormat = "#,##0;(#,##0)";
    b.SetFormat(sheet, mareport::kFirstCodeRow, cc.monthActual, row - 1, cc.ytdBudget, amount);
    CellFormat heading;
    heading.bold = true;
    heading.wrap = true;
    b.SetFormat(sheet, mareport::kCodeHeadingRow, cc.code, mareport::kCodeHeadingRow, cc.ytdBudget,
                heading);
}

}  // namespace

void SummarySheet(Book& b, Style style, int k) {
    const int sheet = mareport::SummarySheet(k);
    SummaryWriter s(b, style, sheet);
    const std::string title = layout::DepartmentAt(sheet).caption;
    int row = s.Frame(title);
    int lastRow = row;
    if (k <= 3) {
        const Group& g = kGroups[k - 1];
        for (int i = 0; i < 3; ++i)
            lastRow = GroupSection(s, style, g, kSections[i], SectionFirstRow(style, k, i + 1));
        SummaryCodes(b, style, sheet, g);
    } else {
        // Page 1: the trading result by summary, administration, overheads, net profit.
        s.Caption(row++, "TRADING");
        std::vector<int> trading;
        s.Rows(row).Linked(row, 0, {{mareport::SummarySheet(1), SectionTotalRow(style, 1, 3)}},
                           std::to_string(s.NextLineNo()), "VEHICLE DEPARTMENTS", "FALSE");
        trading.push_back(row++);
        s.Rows(row).Linked(row, 0, {{mareport::SummarySheet(2), SectionTotalRow(style, 2, 3)}},
                           std::to_string(s.NextLineNo()), "AFTERSALES DEPARTMENTS", "FALSE");
        trading.push_back(row++);
        std::vector<std::pair<int, int>> others;
        for (int d = 19; d <= 20; ++d)
            others.push_back({d, RowOfTotal(style, d, PlanOf(d).netProfit)});
        s.Rows(row).Linked(row, 0, others, std::to_string(s.NextLineNo()), "OTHER TRADING",
                        "AND(" + DepartmentUnused(19) + "," + DepartmentUnused(20) + ")");
        trading.push_back(row++);
        const int tradingTotal = row;
        s.Rows(row).Total(row, 0, trading, std::to_string(s.NextLineNo()), "TRADING PROFIT");
        row += 2;
        std::vector<int> net = {tradingTotal};
        for (int d = 1; d <= 2; ++d) {
            const DepartmentPlan& plan = PlanOf(d);
            s.Rows(row).Linked(row, plan.lines[plan.netProfit].ma,
                            {{d, RowOfTotal(style, d, plan.netProfit)}},
                            std::to_string(s.NextLineNo()), DepartmentTitle(d), DepartmentUnused(d));
            net.push_back(row++);
        }
        ++row;
        s.Rows(row).Total(row, 0, net, std::to_string(s.NextLineNo()), "NET PROFIT");

        // Page 2: every department's result.
        row = s.SecondPageRow();
        s.Caption(row++, "RESULT BY DEPARTMENT");
        std::vector<int> all;
        for (int d = 1; d <= 20; ++d) {
            const DepartmentPlan& plan = PlanOf(d);
            s.Rows(row).Linked(row, plan.lines[plan.netProfit].ma,
                            {{d, RowOfTotal(style, d, plan.netProfit)}},
                            std::to_string(s.NextLineNo()), DepartmentTitle(d), DepartmentUnused(d));
            all.push_back(row++);
        }
        s.Rows(row).Total(row, 0, all, std::to_string(s.NextLineNo()), "NET PROFIT");
        lastRow = row;
    }
    s.Finish(lastRow);
}

}  // namespace corvanel::templates::report
