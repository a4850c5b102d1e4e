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
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/mareport.h"

namespace corvanel::templates {

namespace {

using report::Style;
namespace macol = madata::ma;

// New Cars: sales, cost of sales, gross profit, expenses.
constexpr int kDepartment = masample::kDepartment;

// A data workbook whose lines of the department carry figures: the month's and the year's
// actual, budget and last year, different on every line.
void SampleData(Book& data) {
    data.NewBook();
    data.SetAutoRecalc(false);
    data.SetSheetName(madata::kData, "AccountsData");
    SetCellText(data, madata::Title, "SAMPLE MOTORS LTD - MAIN SITE");
    SetCellText(data, madata::PeriodCaption, "January 2026");
    const Book& head = TemplateHeadings();
    const report::DepartmentPlan& plan = report::PlanOf(kDepartment);
    auto text = [&](int ma) {
        return CellText(head, mahead::MaLines.At(ma, mahead::ma_col::Text));
    };
    SetCellText(data, madata::MaCell(plan.titleMa, macol::Text), text(plan.titleMa));
    for (const report::PlanLine& line : plan.lines) {
        const int ma = line.ma;
        SetCellText(data, madata::MaCell(ma, macol::Text), text(ma));
        const double month = 1200 + (ma * 389) % 9000;
        const double budget = month * (0.9 + (ma % 7) * 0.03);
        SetCellNumber(data, madata::MaCell(ma, macol::Month), -month);
        SetCellNumber(data, madata::MaCell(ma, macol::Budget), -budget);
        SetCellNumber(data, madata::MaCell(ma, macol::Total), -month * 6.2);
        SetCellNumber(data, madata::MaCell(ma, macol::BudgetToDate), -budget * 6);
        SetCellNumber(data, madata::MaCell(ma, macol::LastYear), -month * 5.5);
        SetCellNumber(data, madata::MaCell(ma, macol::LastYearBefore), -month * 4.6);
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
