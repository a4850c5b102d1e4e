// mahist.vts: the history workbook of a site. Sheets 1-5 the current year, last year, the
// two years before and the budget (line definitions in A3:D3160, month names of the
// financial year in E1:P1, the months in E5:P3160, the year figure in Q), sheet 6 the
// month row alone, sheet 7 scratch room.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"

namespace corvanel::templates {

namespace {

constexpr int kBudget = 5;
// Work rows of the change of monthly values and of the change of year end: they must stay
// empty between those operations.
constexpr int kCheckRow = 2398, kTotalsRow = 2400;

// Column Q, the line's figure for the year. Budget months are amounts of the month, and so
// are the months of an "M" line: the year is their sum. Other lines hold cumulative values
// or balances, so the year's figure is the latest month.
void YearColumn(Book& b, int sheet) {
    const std::string formula =
        sheet == kBudget ? "SUM(E5:P5)"
                         : "IF($D5=\"M\",SUM(E5:P5),IFERROR(INDEX(E5:P5,MATCH(9.99E+307,E5:P5)),0))";
    b.SetCellFormula(sheet, 5, 17, formula);
    b.SetActiveSheet(sheet);
    b.CopyRange(6, 17, kCheckRow - 1, 17, 5, 17, 5, 17);
    b.CopyRange(kCheckRow + 1, 17, kCheckRow + 1, 17, 5, 17, 5, 17);
    b.CopyRange(kTotalsRow + 1, 17, 3160, 17, 5, 17, 5, 17);
    b.SetCellText(sheet, 1, 17, "YEAR");
}

}  // namespace

void BuildMahist(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(7);
    const char* names[] = {"Current Year", "Last Year", "Previous Year 1", "Previous Year 2",
                           "Budget", "Months", "Work"};
    for (int s = 1; s <= 7; ++s) b.SetSheetName(s, names[s - 1]);

    const Book& head = TemplateHeadings();
    const Book& dates = TemplatePeriods();
    for (int s = 1; s <= 6; ++s) {
        cells::CopyValues(b, s, 1, 5, dates, 1, 3, 14, 3, 25);  // madate N3:Y3
        if (s > kBudget) continue;
        cells::CopyValues(b, s, 3, 1, head, 2, 3, 1, 3160, 4);
        YearColumn(b, s);
    }
    b.SetActiveSheet(1);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
