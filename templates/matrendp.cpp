// The trend report templates (matrendp.vts, and matrendp26.vts for the Dravel layout): one
// report sheet per department, its lines down (the department plans of the report
// workbooks) and the trend profile's lines across, each profile line one column of annual
// figures (the standard layout gives it a second column, the line's share of the
// department's sales). The first line's columns read the first line's data column; the
// build copies them across for the other lines. The data sheet carries the template
// headings' line descriptions until a line asks for its own source's.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/matrend.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"
#include "workbooks/mahead.h"
#include "workbooks/matrend.h"

namespace corvanel::templates {

namespace {

using cells::Col;
namespace tr = corvanel::matrend::trend;
namespace mt = corvanel::matrend;

std::string At(int col, int row) { return Col(col) + std::to_string(row); }

class TrendSheet {
public:
    TrendSheet(Book& b, int sheet, bool dravel)
        : b_(b), sheet_(sheet), dravel_(dravel), data_("'" + b.SheetName(mt::DataSheet(dravel)) + "'!") {}

    void Frame(const std::string& department) {
        if (dravel_) b_.SetCellText(sheet_, tr::kCaptionRow, tr::kCaptionCol, "COMPANY - SITE");
        b_.SetCellText(sheet_, tr::kTitleRow, tr::kTitleCol, "TREND");
        b_.SetCellText(sheet_, tr::kDepartmentRow, tr::kTextCol, department);
        b_.SetCellNumber(sheet_, tr::kModeRow, tr::kModeCol, 1);
        Headings(tr::kHeadingRow, false);
    }

    // Column captions; the second page's heading repeats the profile lines' headings of row 2
    // in the row above them (copied across with the figures).
    void Headings(int row, bool secondPage) {
        b_.SetCellText(sheet_, row, tr::kTextCol, "Description");
        b_.SetCellText(sheet_, row, tr::kMaCodeCol, "MA Code");
        b_.SetCellText(sheet_, row, tr::kLineNoCol, "Line No");
        const int first = tr::LineCol(1, dravel_);
        if (secondPage)
            b_.SetCellFormula(sheet_, row - 1, first,
                              Col(first) + "$" + std::to_string(tr::kLineHeadingRow) + "&\"\"");
        b_.SetCellText(sheet_, row, first, "Value");
        if (!dravel_) b_.SetCellText(sheet_, row, first + 1, "%");
        headingRows_.push_back(row);
    }

    void Line(int row, int ma, int lineNo, int sign, int salesRow) {
        Describe(row, ma, lineNo);
        const int first = tr::LineCol(1, dravel_);
        const std::string figure = DataAt(tr::DataCol(1, dravel_), ma);
        b_.SetCellFormula(sheet_, row, first, sign < 0 ? "-" + figure : figure);
        Share(row, salesRow);
        Marker(row);
    }

    void Total(int row, int ma, const std::vector<int>& parts, int lineNo, int salesRow) {
        Describe(row, ma, lineNo);
        const int first = tr::LineCol(1, dravel_);
        std::string sum = "SUM(";
        for (std::size_t i = 0; i < parts.size(); ++i) sum += (i ? "," : "") + At(first, parts[i]);
        b_.SetCellFormula(sheet_, row, first, sum + ")");
        Share(row, salesRow);
        Marker(row);
        totals_.push_back(row);
    }

    void Finish(int lastRow) {
        const int first = tr::LineCol(1, dravel_), last = tr::LineCol(12, dravel_) + tr::LineWidth(dravel_) - 1;
        CellFormat amount;
        amount.numberFormat = "#,##0;(#,##0)";
        CellFormat share;
        share.numberFormat = "0.0%";
        for (int row : rows_) {
            for (int line = 1; line <= 12; ++line) {
                const int col = tr::LineCol(line, dravel_);
                b_.SetFormat(sheet_, row, col, row, col, amount);
                if (!dravel_) b_.SetFormat(sheet_, row, col + 1, row, col + 1, share);
            }
        }
        CellFormat bold;
        bold.bold = true;
        for (int row : totals_) b_.SetFormat(sheet_, row, tr::kTextCol, row, tr::kTextCol, bold);
        CellFormat heading;
        heading.bold = true;
        heading.hAlign = HAlign::Centre;
        // A profile line's heading stands over its figure and share columns; in the Dravel
        // layout it has its figure's column alone and wraps onto a second line there.
        CellFormat lineHeading = heading;
        lineHeading.wrap = dravel_;
        if (!dravel_) lineHeading.hAlign = HAlign::CentreAcross;
        b_.SetActiveSheet(sheet_);
        for (int row : headingRows_) {
            b_.SetFormat(sheet_, row, tr::kTextCol, row, last, heading);
            b_.SetFormat(sheet_, row - 1, first, row - 1, last, lineHeading);
            if (dravel_) b_.SetRowHeight(row - 1, row - 1, mareport::kTallRowHeight);
        }
        CellFormat title;
        title.bold = true;
        title.fontSize = 12;
        b_.SetFormat(sheet_, tr::kCaptionRow, tr::kCaptionCol, tr::kDepartmentRow, tr::kTextCol, title);
        // The Dravel title stands right of the company line, in the last line's column.
        if (dravel_) title.hAlign = HAlign::Right;
        b_.SetFormat(sheet_, tr::kTitleRow, tr::kTitleCol, tr::kTitleRow, dravel_ ? tr::LineCol(12, true) : tr::kTitleCol,
                     title);
        b_.SetColWidth(tr::kTextCol, tr::kTextCol, report::kDescriptionWidth * 256);
        b_.SetColWidth(tr::kMaCodeCol, tr::kLineNoCol, 7 * 256);
        if (dravel_) b_.SetColWidth(tr::kLineNoCol + 1, tr::kLineNoCol + 1, 1 * 256);
        for (int line = 1; line <= 12; ++line) {
            const int col = tr::LineCol(line, dravel_);
            b_.SetColWidth(col, col, report::kAmountWidth * 256);
            if (!dravel_) b_.SetColWidth(col + 1, col + 1, report::kPercentWidth * 256);
        }
        PrintSettings& p = b_.PrintOf(sheet_);
        p.printArea = "A1:" + Col(mt::kLastPrintedCol) + std::to_string(lastRow);
        p.landscape = true;
        p.fitPagesWide = p.fitPagesTall = 1;
        p.leftMargin = p.rightMargin = 0.4;
        p.topMargin = p.bottomMargin = 0.5;
    }

private:
    std::string DataAt(int col, int row) const { return data_ + At(col, row); }

    void Describe(int row, int ma, int lineNo) {
        b_.SetCellFormula(sheet_, row, tr::kTextCol, data_ + "$" + At(tr::kDataTextCol, ma) + "&\"\"");
        b_.SetCellNumber(sheet_, row, tr::kMaCodeCol, ma);
        b_.SetCellNumber(sheet_, row, tr::kLineNoCol, lineNo);
        rows_.push_back(row);
    }

    // The line's share of the department's sales, beside its figure (standard layout).
    void Share(int row, int salesRow) {
        if (dravel_ || salesRow <= 0) return;
        const int first = tr::LineCol(1, dravel_);
        const std::string sales = Col(first) + "$" + std::to_string(salesRow);
        b_.SetCellFormula(sheet_, row, first + 1,
                          "IF(" + sales + "=0,\"\"," + At(first, row) + "/" + sales + ")");
    }

    // "H" hides a line without a text, or whose figures are all zero, in print.
    void Marker(int row) {
        const int first = tr::LineCol(1, dravel_), last = tr::LineCol(12, dravel_);
        const std::string figures = At(first, row) + ":" + At(last, row);
        b_.SetCellFormula(sheet_, row, mt::kHideCol,
                          "IF(OR(" + At(tr::kTextCol, row) + "=\"\",AND(MAX(" + figures + ")=0,MIN(" + figures +
                              ")=0)),\"H\",\"\")");
    }

    Book& b_;
    int sheet_;
    bool dravel_;
    std::string data_;
    std::vector<int> rows_, totals_, headingRows_;
};

void DepartmentTrend(Book& b, int d, bool dravel) {
    TrendSheet t(b, d, dravel);
    t.Frame(b.SheetName(d));
    if (d > mahead::kDepartments) {  // Dravel's further sheets: the frame alone
        t.Finish(tr::kFirstLineRow + 40);
        return;
    }
    const report::DepartmentPlan& plan = report::PlanOf(d);
    const int sign = d == 21 ? 1 : -1;
    std::vector<int> gaps;
    const report::Placement place = report::PlaceTrendDepartment(d, tr::kFirstLineRow, mt::kHideRows, gaps);
    const int split = place.secondHeading;
    const std::vector<int>& rowOf = place.rowOf;
    for (int row : gaps) b.SetCellText(d, row, mt::kHideCol, "H");
    b.SetCellText(d, split, tr::kTextCol, std::string(layout::DepartmentAt(d).caption) + " (continued)");
    t.Headings(split + mareport::kSecondHeadingOffset, true);
    const int salesRow = plan.salesTotal >= 0 ? rowOf[plan.salesTotal] : 0;
    for (int i = 0; i < int(plan.lines.size()); ++i) {
        const report::PlanLine& line = plan.lines[i];
        if (!line.total) {
            t.Line(rowOf[i], line.ma, i + 1, sign, salesRow);
            continue;
        }
        std::vector<int> parts;
        for (int part : line.parts) parts.push_back(rowOf[part]);
        t.Total(rowOf[i], line.ma, parts, i + 1, salesRow);
    }
    t.Finish(rowOf.empty() ? tr::kFirstLineRow : rowOf.back());
}

void Build(Book& b, bool dravel) {
    b.NewBook();
    b.SetAutoRecalc(false);
    const int reports = mt::ReportSheets(dravel), data = mt::DataSheet(dravel);
    b.SetSheetCount(data);
    for (int d = 1; d <= reports; ++d)
        b.SetSheetName(d, d <= layout::kDepartments ? std::string(layout::DepartmentAt(d).caption)
                                                    : "Department " + std::to_string(d));
    b.SetSheetName(data, "Data");
    // The template headings' line descriptions, until a line's "Use Headings" replaces them.
    const Book& head = TemplateHeadings();
    const int top = tr::DescriptionRow(dravel);
    cells::CopyValues(b, data, top, 1, head, mahead::kLines, top, 1, mahead::kLastMaRow, tr::DescriptionCols(dravel));
    for (int d = 1; d <= reports; ++d) DepartmentTrend(b, d, dravel);
    b.SetActiveSheet(1);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace

void BuildTrendTemplate(Book& b) { Build(b, false); }
void BuildTrendTemplateDravel(Book& b) { Build(b, true); }

}  // namespace corvanel::templates
