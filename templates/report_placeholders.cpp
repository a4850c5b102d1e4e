// The report templates (mareport1.vts and mareport2.vts of the Standard layout's two
// report styles, mareport.vts of the other layout groups) and the style samples. The
// report sheets' formulas come with the printing issue; what is fixed here is what site
// creation and the settings rely on: 37 sheets in order with their names, their print
// areas, and on the Standard styles the line-number chain of sheets 15-17 whose switch
// cell the configuration sets to -1 or back to the formula of the cell above.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"

namespace corvanel::templates {

namespace {

enum class Style { Standard1, Standard2, Other };

void BuildReport(Book& b, Style style) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(37);
    const char* lastCol = style == Style::Other ? "Z" : "AG";
    for (int d = 1; d <= layout::kDepartments; ++d) {
        b.SetSheetName(d, layout::DepartmentAt(d).caption);
        b.PrintOf(d).printArea = std::string("A1:") + lastCol + "200";
        b.PrintOf(d).landscape = true;
    }
    for (int k = 1; k <= layout::kScheduleReports; ++k) {
        const std::string name = layout::ScheduleReportName(k);
        b.SetSheetName(25 + k, name);
        b.PrintOf(25 + k).printArea = name == "Road Map" ? "A1:AB45" : "A1:R60";
        b.PrintOf(25 + k).landscape = true;
        if (name == "Road Map") b.PrintOf(25 + k).scale = 75;
    }
    if (style != Style::Other) {
        // Column headings that hiding the parts lines copies under the hidden block.
        b.SetCellText(1, 3, 17, "MA Code");
        b.SetCellText(1, 3, 18, "Line No");
        // Line numbers of the parts (16, 17) and fast-fit (15) blocks: rows 3-19 (style 1)
        // or 3-22 (style 2); the switch cell is row 18 or 19 of column R.
        const int blockEnd = style == Style::Standard1 ? 19 : 22;
        for (int sheet = 15; sheet <= 17; ++sheet) {
            b.SetCellNumber(sheet, 3, 18, 1);
            for (int r = 4; r <= blockEnd; ++r)
                b.SetCellFormula(sheet, r, 18, "R" + std::to_string(r - 1) + "+1");
        }
    }
    b.SetActiveSheet(1);
    b.SetAutoRecalc(true);
    b.Recalc();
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
