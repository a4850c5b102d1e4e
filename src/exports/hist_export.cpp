/*
 * Turns one year of the site's history, or its budget, into an Excel workbook that holds values
 * only. ExportHistory has TakeHistoryYear load the dates and set the session's year fields,
 * settles the file name and path, and then lets BuildHistoryWorkbook fill the report template in
 * memory, recalculate it and copy its report sheets to Temp. The label and the period number
 * travel through the session, so TakeHistoryYear must run before BuildHistoryWorkbook.
 */
#include "exports/hist_export.h"

#include <QString>

#include <stdexcept>
#include <string>

#include "exports/export_dest.h"
#include "exports/hist_transfer.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/matrend.h"

namespace corvanel::exports {

namespace mt = corvanel::matrend;
namespace mp = corvanel::maparam;

namespace {

// The headings, the history and the template's data sheet share row numbers, so one last row
// serves them all.
constexpr int kLastLineRow = 3160;
constexpr int kSheetRows = 1500, kSheetCols = 50;  // the block each report sheet exports
constexpr int kLastCol = 256;
constexpr int kFirstDroppedCol = 30, kFirstDroppedColDravel = 19;  // AD, S
constexpr int kExportZoom = 75;

// Goes through QString so that accented letters in company and site names are raised too, which a
// byte-wise conversion would miss.
std::string Upper(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

// The budget's months as running totals from month 1 on; a line of month values ("M")
// keeps each month's own figure.
void BudgetRunningTotals(Book& trend, int data, int firstMonthCol, const Book& hist) {
    // Month 1 stands as pasted, so k starts at the second month. The months must ascend because
    // column c - 1 has to hold the finished total already: 100, 50, 25 become 100, 150, 175, while
    // an "M" line keeps 100, 50, 25.
    for (int k = 1; k <= 11; ++k) {
        const int c = firstMonthCol + k;
        for (int r = mt::kFirstDataRow; r <= kLastLineRow; ++r) {
            const double month = CellNumber(hist, mahist::Month(mahist::kBudget, r, k + 1));
            const double value = trend.CellText(data, r, mt::kFlagCol) == "M"
                                     ? month
                                     : month + trend.CellNumber(data, r, c - 1);
            // A zero is written only over a cell that already holds something, so empty cells stay
            // empty instead of showing 0.
            if (value != 0 || !trend.CellIsEmpty(data, r, c)) trend.SetCellNumber(data, r, c, value);
        }
    }
}

// The last report sheet is set to portrait with row breaks at 101, 201 and so on to 1001; the
// sheets before it are set to landscape without added breaks.
void PageSetup(Book& out, int sheet, bool last, const std::string& revision) {
    PrintSettings& p = out.PrintOf(sheet);
    p.gridLines = false;
    p.topMargin = 0.25;
    p.bottomMargin = 0.5;
    p.leftMargin = 0.25;
    p.rightMargin = 0.25;
    p.footerMargin = 0.25;
    p.hCentre = p.vCentre = false;
    p.header.clear();
    p.footer = HistoryFooter(revision);
    // PrintOf is given its sheet, but the scale and break calls below take no sheet number, so the
    // sheet has to be active first.
    out.SetActiveSheet(sheet);
    if (last) {
        p.landscape = false;
        out.SetPrintScale(40, false, 1, 1);
        for (int k = 1; k <= 10; ++k) out.AddRowPageBreak(100 * k + 1);
    } else {
        p.landscape = true;
        out.SetPrintScale(100, true, 1, 1);
    }
}

// Report sheet i of the filled template onto sheet i of the exported workbook.
void ExportSheet(Book& trend, Book& out, const Book& param, int i, int reports, bool dravel,
                 const std::string& revision) {
    // The filled template is recalculated: its sheet goes over as the values (and formats)
    // it holds, nothing re-evaluated in a book without the data sheet.
    trend.FreezeValues(i, 1, 1, kSheetRows, kSheetCols);
    // Column widths and row heights are read and set without a sheet number, so sheet i must be
    // the active one in both books.
    trend.SetActiveSheet(i);
    out.SetActiveSheet(i);
    out.CopyRangeFrom(i, 1, 1, kSheetRows, kSheetCols, trend, i, 1, 1, kSheetRows, kSheetCols);
    out.SetSelection(1, 1, 1, 1);
    out.ScrollToTopLeft();
    out.SetViewScale(kExportZoom);
    out.SetSheetName(i, trend.SheetName(i));
    for (int c = 1; c <= kSheetCols; ++c) out.SetColWidth(c, c, trend.ColWidth(c));
    for (int r = 1; r <= kSheetRows; ++r) out.SetRowHeight(r, r, trend.RowHeight(r));
    for (int r = 1; r <= mt::kHideRows; ++r)
        if (out.CellText(i, r, mt::kHideCol) == "H") out.SetRowsHidden(r, r, true);
    // The Dravel layout keeps columns 1 to 18 and the others 1 to 29. The rows marked "H" are
    // hidden before this, while the columns still stand where the template has them.
    const int dropFrom = dravel ? kFirstDroppedColDravel : kFirstDroppedCol;
    out.DeleteRange(1, dropFrom, 1, kLastCol, ShiftDirection::Columns);
    if (CellText(param, mp::TwoPagePrinting) == "Y")
        for (int d = 1; d <= mp::kDepartments; ++d) {
            // A department belongs to the report sheet whose number equals its print order; the
            // others are passed over.
            if (CellNumber(param, mp::DepartmentTable.PrintOrder(d)) != i) continue;
            // Four rows are hidden from the split row on: a split row of 40 hides rows 40 to 43.
            const int split = static_cast<int>(CellNumber(param, mp::DepartmentTable.SplitRow(d)));
            Session().SplitRow = split;
            // A department without a split row has nothing to hide.
            if (split >= 1) out.SetRowsHidden(split, split + 3, true);
        }
    PageSetup(out, i, i == reports, revision);
}

}  // namespace

// The codes are filled in by Excel when it prints: &L and &C open the left and centre parts, &09
// sets the font size, &D and &T give the date and time.
std::string HistoryFooter(const std::string& revision) {
    return "&L&09           Printed - &D @ &T&CRevision - " + revision;
}

const HistoryYear& TakeHistoryYear(Book& date, HistoryYearName name) {
    SessionState& s = Session();
    const HistoryYear* year = &FindHistoryYear(name);
    date.ReadFile(s.CompanyFolder + "madate.vts");
    s.PeriodNumber = static_cast<int>(CellNumber(date, madate::CurrentPeriod));
    // With a first year of 2018, the last year's offset of -1 gives the year text 2017 and the
    // label "LAST YEAR - 2017".
    s.YearText = std::to_string(static_cast<int>(CellNumber(date, madate::FirstYear)) + year->yearOffset);
    s.HistoryYearWord = year->yearWord;
    s.HistoryLabel = year->labelPrefix + s.YearText;
    s.HistorySheet = year->sheet;
    return *year;
}

void BuildHistoryWorkbook(const HistoryExportBooks& b, const HistoryYear& year, bool dravel) {
    SessionState& s = Session();
    Book& trend = b.MaReport;
    trend.ReadFile(s.RootFolder + mt::HistoryTemplate(s.LayoutGroup));
    b.MaHist.ReadFile(s.SiteFolder + "mahist.vts");
    b.MaHead.ReadFile(s.SiteFolder + "mahead.vts");
    SetBusyProgress(40);
    const int data = mt::DataSheet(dravel), reports = mt::ReportSheets(dravel);
    // Checked before the data sheet is first used, so a template of another layout ends in a
    // message that names it.
    if (trend.SheetCount() < data)
        throw std::runtime_error("The report template " + s.RootFolder + mt::HistoryTemplate(s.LayoutGroup) + " has " +
                                 std::to_string(trend.SheetCount()) + " sheets; the " +
                                 LayoutName(s.LayoutGroup) + " layout needs " + std::to_string(data));
    s.SheetNumber = data;

    // Recalculation is off while the cells are filled. The explicit Recalc further down must come
    // before ExportSheet, which takes over the values the template holds.
    trend.SetAutoRecalc(false);
    trend.CopyValuesFrom(data, 1, 1, b.MaHead, mahead::kLines, 1, 1, kLastLineRow, mt::kDravelDefsCols);
    const std::string title = dravel ? s.HistoryLabel : "REPORT FOR " + s.HistoryLabel;
    // Only the current year can be partial: in period 7 its reports count 7 months, while earlier
    // years and the budget count 12.
    const int months = year.sheet == mahist::kCurrentYear ? s.PeriodNumber : 12;
    for (int i = 1; i <= reports; ++i) {
        trend.SetCellText(i, mt::kTitleRow, mt::TitleCol(dravel), title);
        trend.SetCellNumber(i, mt::kMonthCountRow, mt::kMonthCountCol, months);
    }
    const int firstMonth = mt::DataFirstMonthCol(dravel);
    trend.CopyValuesFrom(data, 1, firstMonth, b.MaHist, year.sheet, 1, mahist::kFirstMonthCol, kLastLineRow,
                         mahist::kYearCol);
    // Runs after the paste because the totals start from the first month's pasted figure; the
    // history years go over as they are stored.
    if (year.sheet == mahist::kBudget) BudgetRunningTotals(trend, data, firstMonth, b.MaHist);
    // Written after the headings, whose block also starts at row 1, column 1 and would replace
    // this title.
    trend.SetCellText(data, 1, 1, Upper(s.CompanyName + " - " + s.SiteName));
    trend.SetAutoRecalc(true);
    trend.Recalc();
    SetBusyProgress(70);

    Book& out = b.Temp;
    out.NewBook();
    // The new book needs its sheets before ExportSheet addresses them by number.
    out.SetSheetCount(reports);
    for (int i = reports; i >= 1; --i) ExportSheet(trend, out, b.MaParam, i, reports, dravel, s.RevisionNumber);
    out.SetActiveSheet(1);
    SetBusyProgress(90);
}

void ExportHistory(const HistoryExportBooks& b, HistoryYearName name, QWidget* parent) {
    SessionState& s = Session();
    const HistoryYear* year = nullptr;
    // Carries the outcome of the naming out of the lambda, separately from BuildExport's own
    // result.
    bool named = false;
    if (!BuildExport(
            [&] {
        year = &TakeHistoryYear(b.MaDate, name);
        // The name's year is the exported one, not the current period's.
        const std::string yearText = s.YearText;
        const std::string word = year->yearWord;
        // The last two digits: 2018 gives 18. A shorter text is used whole, since size() - 2 would
        // wrap around and make substr throw.
        const std::string digits = yearText.size() >= 2 ? yearText.substr(yearText.size() - 2) : yearText;
        ExportNaming naming{word + ".xlsx", "", kSiteNoRefusal,
                            [&](const std::string& siteNo) { return siteNo + word + "-" + digits + ".xlsx"; }};
        named = NameExport(b.MaParam, b.MaDate, naming);
        s.YearText = yearText;
            },
            false, "history"))
        return;
    // named can be true only after year has been set, so year can be dereferenced from here on.
    if (!named) return;
    const auto file = PickExportPath(
        year->sheet == mahist::kBudget ? PathPickerMode::ExportBudget : PathPickerMode::ExportHistory, parent);
    if (!file) return;
    BeginExportBusy(" Exporting history data as Excel file - please wait...   ");
    if (!BuildExport([&] { BuildHistoryWorkbook(b, *year, s.LayoutGroup == Layout::Dravel); }, true, "history"))
        return;
    FinishExport(*file, [&](const std::string& path) { b.Temp.WriteFile(path, FileType::Excel); },
                 "The Excel file has been saved as - ", true, 90);
}

}  // namespace corvanel::exports
