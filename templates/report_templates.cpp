// The report templates: mareport1.vts and mareport2.vts of the Standard layout's two report
// styles, mareport.vts of the other layout groups; and the style samples. Every report
// sheet reads the site's data workbook through '[madata.vts]AccountsData' references, bound
// to the loaded data workbook before each recalculation.
#include <string>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"

namespace corvanel::templates {

namespace {

using report::Style;

void BuildReport(Book& b, Style style) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(37);
    for (int d = 1; d <= layout::kDepartments; ++d)
        b.SetSheetName(d, layout::DepartmentAt(d).caption);
    for (int k = 1; k <= layout::kScheduleReports; ++k)
        b.SetSheetName(25 + k, layout::ScheduleReportName(k));
    for (int d = 1; d <= 21; ++d) report::DepartmentSheet(b, style, d);
    for (int k = 1; k <= 4; ++k) report::SummarySheet(b, style, k);
    for (int k = 1; k <= layout::kScheduleReports; ++k) report::ScheduleSheet(b, style, k);
    // Stored values as for a site with no data yet (every line zero, so hidden), rather
    // than the #REF! an unbound data workbook gives. The site's copy is recalculated
    // against its own data workbook after every change of the data.
    Book noData;
    noData.NewBook();
    noData.SetSheetName(1, "AccountsData");
    b.BindExternal("madata.vts", &noData);
    b.SetAutoRecalc(true);
    b.BindExternal("madata.vts", nullptr);
    b.SetActiveSheet(1);
}

void SampleSheet(Book& b, int sheet, bool coloured) {
    b.SetSheetName(sheet, coloured ? "Report Style 2" : "Report Style 1");
    b.SetCellText(sheet, 1, 1, "SAMPLE MOTORS LTD - MAIN SITE");
    b.SetCellText(sheet, 2, 1, "NEW CARS - January 2026");
    const char* headers[] = {"Description", "Month Actual", "Month Budget", "Variance",
                             "YTD Actual", "YTD Budget", "Variance"};
    for (int c = 1; c <= 7; ++c) b.SetCellText(sheet, 4, c, headers[c - 1]);
    struct Line { const char* text; double month, budget, ytd, ytdBudget; };
    const Line lines[] = {
        {"RETAIL SALES", 412500, 400000, 412500, 400000},
        {"FLEET SALES", 96400, 110000, 96400, 110000},
        {"TOTAL SALES", 508900, 510000, 508900, 510000},
        {"COST OF SALES", 463100, 464100, 463100, 464100},
        {"GROSS PROFIT", 45800, 45900, 45800, 45900},
        {"SALARIES", 12300, 12000, 12300, 12000},
        {"ADVERTISING", 3150, 3500, 3150, 3500},
        {"NET PROFIT", 30350, 30400, 30350, 30400},
    };
    int row = 5;
    for (const Line& l : lines) {
        b.SetCellText(sheet, row, 1, l.text);
        b.SetCellNumber(sheet, row, 2, l.month);
        b.SetCellNumber(sheet, row, 3, l.budget);
        b.SetCellFormula(sheet, row, 4, "B" + std::to_string(row) + "-C" + std::to_string(row));
        b.SetCellNumber(sheet, row, 5, l.ytd);
        b.SetCellNumber(sheet, row, 6, l.ytdBudget);
        b.SetCellFormula(sheet, row, 7, "E" + std::to_string(row) + "-F" + std::to_string(row));
        ++row;
    }
    CellFormat header;
    header.bold = true;
    CellFormat body;
    body.numberFormat = "#,##0;(#,##0)";
    if (coloured) {
        header.fillColour = 0x1F4E79;
        header.fontColour = 0xFFFFFF;
        body.fillColour = 0xDDEBF7;
    } else {
        for (auto& side : header.borders) side = 1;
        for (auto& side : body.borders) side = 1;
    }
    b.SetFormat(sheet, 4, 1, 4, 7, header);
    b.SetFormat(sheet, 5, 2, row - 1, 7, body);
    b.SetActiveSheet(sheet);
    b.SetColWidth(1, 1, 24 * 256);
    b.SetColWidth(2, 7, 13 * 256);
}

}  // namespace

void BuildMareport1(Book& b) { BuildReport(b, Style::Standard1); }
void BuildMareport2(Book& b) { BuildReport(b, Style::Standard2); }
void BuildMareport(Book& b) { BuildReport(b, Style::Other); }

void BuildMasample(Book& b) {
    b.NewBook();
    b.SetSheetCount(2);
    SampleSheet(b, 1, false);
    SampleSheet(b, 2, true);
    b.SetActiveSheet(1);
    b.Recalc();
}

}  // namespace corvanel::templates
