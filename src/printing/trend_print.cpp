// History-year, budget and trend reports: matrend.vts filled from a year of the site's
// history (or matemp.vts as the trend profile saved it), its sheets prepared and printed.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "platform/sheet_name.h"
#include "printing/page_setup.h"
#include "printing/print_dialog.h"
#include "printing/print_kind.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/matrend.h"

namespace corvanel::printing {

namespace mt = corvanel::matrend;
namespace mp = corvanel::maparam;

namespace {

// Changes only the letters a to z. Other bytes, such as those of accented letters in UTF-8, pass
// through unchanged whatever the locale.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The number is taken off FirstYear for the report title: with a FirstYear of 2020, PreviousYear1
// is titled 2018. The current year and the budgets keep FirstYear itself.
int YearsBack(ReportYear year) {
    switch (year) {
    case ReportYear::LastYear: return 1;
    case ReportYear::PreviousYear1: return 2;
    case ReportYear::PreviousYear2: return 3;
    case ReportYear::CurrentYear:
    case ReportYear::Budgets: break;
    }
    return 0;
}

// The budget's months as running totals, like the history years (a line of month values,
// "M", keeps the month's own budget).
void BudgetRunningTotals(Book& report, int data, int firstMonthCol, const Book& hist) {
    // Month 1 is its own running total, so the loop starts at 2. Months must go from left to
    // right, because each total adds to the column just finished: budgets of 10, 20 and 30 become
    // 10, 30 and 60, while a line flagged "M" stays 10, 20, 30.
    for (int m = 2; m <= 12; ++m) {
        const int col = firstMonthCol + m - 1;
        for (int r = mt::kFirstDataRow; r <= mt::kLastDataRow; ++r) {
            const double month = CellNumber(hist, mahist::Month(mahist::kBudget, r, m));
            const double value = report.CellText(data, r, mt::kFlagCol) == "M"
                                     ? month
                                     : month + report.CellNumber(data, r, col - 1);
            // A zero is written only over a cell that already holds something, so empty lines stay
            // empty instead of filling with zeros.
            if (value != 0 || !report.CellIsEmpty(data, r, col)) report.SetCellNumber(data, r, col, value);
        }
    }
}

// The number of report sheets prepared and printed: in the Dravel layout, a sheet for each
// row of the department table.
int ReportCount() { return IsDravel() ? mp::kDepartments : mt::kReportSheets; }

}  // namespace

// "A1:AG60" becomes "A1:AC60" in either case. "A1:Z60" becomes "A1:AC60" only when `standard` is
// false; otherwise Z is kept.
std::string TrendPrintArea(const std::string& accountsArea, bool standard) {
    std::string area;
    for (std::size_t i = 0; i < accountsArea.size(); ++i) {
        if (accountsArea.compare(i, 2, "AG") == 0) {
            area += "AC";
            // Steps over the G, which has been replaced together with the A.
            ++i;
        } else if (!standard && accountsArea[i] == 'Z') {
            area += "AC";
        } else {
            area += accountsArea[i];
        }
    }
    return area;
}

// Expects books.MaDate to be read already, as PrintSelection does. It leaves books.Report filled
// and calculated but not yet laid out; PrepareTrendSheets does that next.
void BuildTrendReportBook(PrintBooks& books, const PrintSubject& subject) {
    SessionState& s = Session();
    Book& report = books.Report;
    s.PeriodNumber = static_cast<int>(CellNumber(books.MaDate, madate::CurrentPeriod));
    if (subject.kind == PrintKind::Trends) {
        report.ReadFile(mt::trend::ReportPath());
        // The saved trend report is used as it stands, so neither the history nor a template is
        // read for it.
        report.SetActiveSheet(1);
        return;
    }
    report.ReadFile(s.RootFolder + mt::HistoryTemplate(s.LayoutGroup));
    books.MaHist.ReadFile(s.SiteFolder + "mahist.vts");
    const bool dravel = IsDravel();
    const int sheets = mt::ReportSheets(dravel), data = mt::DataSheet(dravel);
    // Checked before the first write, so a template with too few sheets ends in a message giving
    // both counts.
    if (report.SheetCount() < data)
        throw std::runtime_error("The report template " + s.RootFolder + mt::HistoryTemplate(s.LayoutGroup) + " has " +
                                 std::to_string(report.SheetCount()) + " sheets; the " +
                                 LayoutName(s.LayoutGroup) + " layout needs " + std::to_string(data));
    const int year = static_cast<int>(CellNumber(books.MaDate, madate::FirstYear));
    s.ColumnNumber = mt::TitleCol(dravel);
    s.RangeEnd = sheets;
    // Calculation stays off while the sheets are filled, so the formulas are not worked out on
    // half-filled data. It is switched on again once the month names are in.
    report.SetAutoRecalc(false);
    for (int d = 1; d <= sheets; ++d) {
        if (dravel)
            report.SetCellText(d, mt::kCaptionRow, mt::kCaptionCol, Upper(s.CompanyName + " - " + s.SiteName));
        report.SetCellText(d, mt::kTitleRow, s.ColumnNumber,
                           "REPORT FOR " + Upper(ReportYearLabel(subject.year)) + " - " +
                               std::to_string(year - YearsBack(subject.year)));
        const bool current = subject.year == ReportYear::CurrentYear;
        // The current period is not filed yet, so period 5 counts 4 months; the other years and
        // the budgets count 12. PrintSelection has already refused a current-year report in period
        // 1, which would give 0 here.
        report.SetCellNumber(d, mt::kMonthCountRow, mt::kMonthCountCol, current ? s.PeriodNumber - 1 : 12);
        report.SetCellNumber(d, mt::kModeRow, mt::kModeCol, current ? 12 : 1);
    }
    const Book& hist = books.MaHist;
    const bool budget = subject.year == ReportYear::Budgets;
    const int sheet = HistorySheet(subject.year);
    if (dravel) {
        // In this layout the left columns of the data sheet come from mahead.vts and only the
        // months come from the history. The left block travels over the clipboard, so copying,
        // activating the target sheet and pasting must stay in this order, with the same selection
        // in both books.
        books.MaHead.ReadFile(s.SiteFolder + "mahead.vts");
        Clipboard::Instance().Clear();
        Clipboard::Wait(100);
        const int top = mahead::kLinesCaptionRow;
        books.MaHead.SetActiveSheet(mahead::kLines);
        books.MaHead.SetSelection(top, 1, mt::kDataRows, mt::kDravelDefsCols);
        books.MaHead.CopySelection();
        Clipboard::Wait(100);
        report.SetActiveSheet(data);
        report.SetSelection(top, 1, mt::kDataRows, mt::kDravelDefsCols);
        // Pastes results instead of formulas, so the report does not depend on formulas from
        // mahead.vts.
        report.PasteValues();
        report.SetSelection(1, 1, 1, 1);
        books.MaHead.SetSelection(1, 1, 1, 1);
        report.CopyRangeFrom(data, 1, mt::kDravelFirstMonthCol, mt::kDataRows, mt::kDravelLastCol, hist,
                             sheet, 1, mahist::kFirstMonthCol, mt::kDataRows, mt::kDataLastCol);
        // Has to follow the copies above: it takes month 1 and the "M" flags from the data sheet
        // they filled.
        if (budget) BudgetRunningTotals(report, data, mt::kDravelFirstMonthCol, hist);
        report.SetCellText(data, mt::kGroupNameRow, mt::kGroupNameCol, Upper(CellText(books.Param, mp::GroupName)));
    } else {
        // Outside the Dravel layout, the history sheet and the data sheet have the same
        // arrangement, so the block is copied cell for cell from row 1, column 1.
        report.CopyRangeFrom(data, 1, 1, mt::kDataRows, mt::kDataLastCol, hist, sheet, 1, 1,
                             mt::kDataRows, mt::kDataLastCol);
        if (budget) BudgetRunningTotals(report, data, mt::kDataFirstMonthCol, hist);
    }
    // The month names go to the data sheet's own month columns: in the Dravel layout sheet
    // 22 is a report sheet, whose title they would overwrite.
    for (int m = 1; m <= 12; ++m)
        report.SetCellText(data, mt::kDataMonthRow, mt::DataFirstMonthCol(dravel) + m - 1,
                           CellText(books.MaDate, madate::PeriodWord(m)));
    report.SetAutoRecalc(true);
    report.Recalc();
    report.Recalc();
}

// Works on the report book in place, once per build. Hidden rows, page breaks and sheet names
// therefore stay in force for every further OK on the same books.
void PrepareTrendSheets(PrintBooks& books) {
    SessionState& s = Session();
    Book& report = books.Report;
    const Book& param = books.Param;
    // The template may hold fewer sheets than the layout counts, so the smaller number sets the
    // limit. PrintTrendSheets uses the same limit.
    const int count = std::min(ReportCount(), report.SheetCount());
    s.RangeEnd = count;
    for (int d = 1; d <= count; ++d) {
        report.SetActiveSheet(d);
        if (CellText(param, mp::ShowMaCode) == "N") report.SetColsHidden(mt::kMaCodeCol, mt::kMaCodeCol, true);
        if (CellText(param, mp::ShowLineNo) == "N") report.SetColsHidden(mt::kLineNoCol, mt::kLineNoCol, true);
        report.SetShowZeroCells(s.ShowZeroValue);
        for (int row = 1; row <= mt::kHideRows; ++row)
            if (report.CellText(d, row, mt::kHideCol) == "H") report.SetRowsHidden(row, row, true);
        // On a two-page sheet the split row gets a page break, except row 1, which has nothing
        // above it. On a one-page sheet the split row and the three after it are hidden: 60 hides
        // rows 60 to 63. A value of 0 does neither.
        s.SplitRow = static_cast<int>(CellNumber(param, mp::DepartmentTable.SplitRow(d)));
        if (TwoPages(param, d)) {
            if (s.SplitRow > 1) report.AddRowPageBreak(s.SplitRow);
        } else if (s.SplitRow >= 1) {
            report.SetRowsHidden(s.SplitRow, s.SplitRow + 3, true);
        }
        const std::string name = CellText(param, mp::SiteDepartmentName(d, s.SiteNumber));
        // If the name cannot be used, the sheet keeps the template's name. DepartmentOfEntry
        // accepts the site's name for a department as well as the sheet's name.
        if (SheetNameFree(report.Data(), name, d)) report.SetSheetName(d, name);
    }
    report.SetActiveSheet(1);
}

namespace {

// A sheet without a line of the report (the Dravel trend template's sheets past the
// departments are frames only) would print its headings alone: it is left out.
bool HoldsLines(const Book& report, int d) {
    // One filled cell in the code column is enough. Hiding that column in PrepareTrendSheets does
    // not matter, since the test looks at cell content.
    for (int row = mt::kFirstLineRow; row <= mt::kHideRows; ++row)
        if (!report.CellIsEmpty(d, row, mt::kMaCodeCol)) return true;
    return false;
}

void PrintTrendSheet(PrintBooks& books, int d, PrintJob& job) {
    if (!HoldsLines(books.Report, d)) return;
    const Book& param = books.Param;
    SheetPrint how;
    how.fontRows = mt::kPrintedRows;
    how.area = TrendPrintArea(CellText(param, mp::DepartmentTable.PrintArea(d)), IsStandard());
    // TwoPages is also what decided on the page break in PrepareTrendSheets, so the scale and the
    // break have to keep following the same test.
    how.scale = TwoPages(param, d) ? SheetPrint::Scale{40, false, 1, 1} : SheetPrint::Scale{100, true, 1, 1};
    how.landscape = true;
    PrintWithPageSetup(books.Report, d, how, job);
}

}  // namespace

void PrintTrendSheets(PrintBooks& books, const PrintRequest& request, PrintJob& job) {
    const Book& param = books.Param;
    const int count = std::min(ReportCount(), books.Report.SheetCount());
    // Copies form the outer loop, so the print comes out in sets: two copies of sheets A and B
    // give A, B, A, B.
    for (int copy = 1; copy <= request.copies; ++copy) {
        if (request.all) {
            // Goes by print position as PrintEntries does, so the sheets come out in list order. A
            // department with a position above `count` is not printed.
            for (int p = 1; p <= count; ++p)
                for (int d = 1; d <= count; ++d)
                    if (static_cast<int>(CellNumber(param, mp::DepartmentTable.PrintOrder(d))) == p) {
                        books.Report.SetActiveSheet(d);
                        if (SiteFlag(param, mp::DepartmentTable.Row(d))) PrintTrendSheet(books, d, job);
                    }
            continue;
        }
        // With nothing selected no sheet is added, and RunPrint then tells the user that nothing
        // was printed.
        if (request.index < 0) continue;
        Session().ListText = request.entry;
        // An entry that matches no department gives 0, which the range test below drops, along
        // with departments that have no sheet in this book.
        const int d = DepartmentOfEntry(books, request.entry);
        if (d >= 1 && d <= count) PrintTrendSheet(books, d, job);
    }
}

}  // namespace corvanel::printing
