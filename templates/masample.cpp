// masample.vts: a sample page of each report style of the Standard layout, shown by the
// report-style choice's "Sample..." buttons. Sheet 1 is the first page of a department
// report in style 1 (square borders), sheet 2 the same page in style 2 (coloured areas),
// made by the real report templates from made-up figures and kept as values with the
// report's formats, widths and heights. The MA code column stays, so a line drills down.
#include <string>

#include "platform/book.h"
#include "platform/book_data.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"
#include "workbooks/mareport.h"

namespace corvanel::templates {

namespace {

using report::Style;

// New Cars: sales, cost of sales, gross profit, expenses.
constexpr int kDepartment = masample::kDepartment;

// A data workbook whose lines of the department carry figures: the month's and the year's
// actual, budget and last year, different on every line.
void SampleData(Book& data) {
    data.NewBook();
    data.SetAutoRecalc(false);
    data.SetSheetName(1, "AccountsData");
    data.SetCellText(1, 1, 1, "SAMPLE MOTORS LTD - MAIN SITE");
    data.SetCellText(1, 5, 25, "January 2026");
    const Book& head = TemplateHeadings();
    const report::DepartmentPlan& plan = report::PlanOf(kDepartment);
    data.SetCellText(1, plan.titleMa, 1, head.CellText(2, plan.titleMa, 1));
    for (const report::PlanLine& line : plan.lines) {
        const int ma = line.ma;
        data.SetCellText(1, ma, 1, head.CellText(2, ma, 1));
        const double month = 1200 + (ma * 389) % 9000;
        const double budget = month * (0.9 + (ma % 7) * 0.03);
        data.SetCellNumber(1, ma, 16, -month);          // P: month
        data.SetCellNumber(1, ma, 19, -budget);         // S: month budget
        data.SetCellNumber(1, ma, 14, -month * 6.2);    // N: year to date
        data.SetCellNumber(1, ma, 17, -budget * 6);     // Q: budget to date
        data.SetCellNumber(1, ma, 20, -month * 5.5);    // T: last year to date
        data.SetCellNumber(1, ma, 21, -month * 4.6);    // U: last year, previous month
    }
    data.SetAutoRecalc(true);
}

void SampleSheet(Book& sample, int sheet, Style style, const Book& data) {
    Book report;
    if (style == Style::Standard1) BuildMareport1(report);
    else BuildMareport2(report);
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    const report::Columns& c = report::ColumnsOf(style);
    const int lastRow = report::SplitRowOf(style, kDepartment) - 1;
    sample.SetSheetName(sheet, style == Style::Standard1 ? "Report Style 1" : "Report Style 2");
    report.SetActiveSheet(kDepartment);
    sample.SetActiveSheet(sheet);
    for (int r = 1; r <= lastRow; ++r) {
        for (int col = 1; col <= c.lastPrinted; ++col) {
            const Value v = report.CellValue(kDepartment, r, col);
            if (v.IsNumber()) sample.SetCellNumber(sheet, r, col, v.number);
            else if (v.IsText() && !v.text.empty()) sample.SetCellText(sheet, r, col, v.text);
            const CellFormat f = report.Format(kDepartment, r, col);
            if (!(f == CellFormat{})) sample.SetFormat(sheet, r, col, r, col, f);
        }
        if (report.RowHeight(r) != report.Data().defaultRowHeight)
            sample.SetRowHeight(r, r, report.RowHeight(r));
        // The lines the report would hide: out of use and without figures.
        if (report.CellText(kDepartment, r, c.marker1) == "H" &&
            report.CellText(kDepartment, r, c.marker2) == "H")
            sample.SetRowsHidden(r, r, true);
    }
    for (int col = 1; col <= c.lastPrinted; ++col) sample.SetColWidth(col, col, report.ColWidth(col));
    sample.SetMaxRow(lastRow);
    sample.SetMaxCol(c.lastPrinted);
}

}  // namespace

void BuildMasample(Book& b) {
    Book data;
    SampleData(data);
    b.NewBook();
    b.SetSheetCount(masample::kSheets);
    SampleSheet(b, masample::SheetOfStyle(1), Style::Standard1, data);
    SampleSheet(b, masample::SheetOfStyle(2), Style::Standard2, data);
    b.SetActiveSheet(masample::SheetOfStyle(1));
}

}  // namespace corvanel::templates
