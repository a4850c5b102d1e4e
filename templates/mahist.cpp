// mahist.vts: the history workbook of a site. Sheets 1-5 the current year, last year, the
// two years before and the budget (line definitions in A3:D3160, month names of the
// financial year in E1:P1, the months in E5:P3160, the year figure in Q), sheet 6 the
// month row alone, sheet 7 scratch room.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel::templates {

namespace {

// Column Q, the line's figure for the year. Budget months are amounts of the month, and so
// are the months of an "M" line: the year is their sum. Other lines hold cumulative values
// or balances, so the year's figure is the latest month. The work rows of the change of
// monthly values and of the change of year end stay empty.
void YearColumn(Book& b, int sheet) {
    using namespace mahist;
    const std::string formula =
        sheet == kBudget ? "SUM(E5:P5)"
                         : "IF($D5=\"M\",SUM(E5:P5),IFERROR(INDEX(E5:P5,MATCH(9.99E+307,E5:P5)),0))";
    b.SetCellFormula(sheet, kFirstRow, kYearCol, formula);
    b.SetActiveSheet(sheet);
    b.CopyRange(kFirstRow + 1, kYearCol, kCheckRow - 1, kYearCol, kFirstRow, kYearCol, kFirstRow,
                kYearCol);
    b.CopyRange(kCheckRow + 1, kYearCol, kCheckRow + 1, kYearCol, kFirstRow, kYearCol, kFirstRow,
                kYearCol);
    b.CopyRange(kTotalRow + 1, kYearCol, kLastMaRow, kYearCol, kFirstRow, kYearCol, kFirstRow,
                kYearCol);
    SetCellText(b, YearHeader(sheet), "YEAR");
}

}  // namespace

void BuildMahist(Book& b) {
    using namespace mahist;
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(kSheetCount);
    const char* names[] = {"Current Year", "Last Year", "Previous Year 1", "Previous Year 2",
                           "Budget", "Months", "Work"};
    for (int s = 1; s <= kSheetCount; ++s) b.SetSheetName(s, names[s - 1]);

    const Book& head = TemplateHeadings();
    const Book& dates = TemplatePeriods();
    // The month words of madate N3:Y3.
    constexpr workbooks::Cell firstWord = madate::MonthWordOf(1), lastWord = madate::MonthWordOf(12);
    for (int s = 1; s <= kLastHeaderSheet; ++s) {
        const workbooks::Cell header = MonthHeader(s, 1);
        cells::CopyValues(b, s, header.row, header.col, dates, firstWord.sheet, firstWord.row,
                          firstWord.col, lastWord.row, lastWord.col);
        if (s > kLastYearSheet) continue;
        // The line definitions, row for row.
        cells::CopyValues(b, s, kFirstLineRow, line::Text, head, mahead::kLines, mahead::kFirstMaRow,
                          mahead::ma_col::Text, mahead::kLastMaRow, mahead::ma_col::Flag);
        YearColumn(b, s);
    }
    b.SetActiveSheet(kCurrentYear);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
