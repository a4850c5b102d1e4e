#include "consolidation/cons_view.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "consolidation/cons_build.h"
#include "session/report_prepare.h"
#include "platform/book.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/macons.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {

namespace mp = maparam;
namespace mr = mareport;

namespace {

constexpr int kSheets = mr::kSheets;             // 37
constexpr int kReports = mr::kReportSheets;      // 25
constexpr int kRows = 1500, kCols = 60;          // R1C1:R1500C60
constexpr int kStandardTwoPageRows = 5;          // rows 101-105
constexpr int kOtherTwoPageRows = 4;             // split row and the three below it
// The Dravel layout keeps its headings and line columns in sight on sheets 1-26.
constexpr int kDravelFrozenSheets = kReports + 1;
constexpr const char* kDravelFrozen = "$1:$4,$A:$C";

bool Standard() { return Session().LayoutGroup == Layout::Standard; }

// Ends the view build's session changes on every way out.
struct ViewEnd {
    SavedSite site;
    ViewEnd() { BeginBusy(); }
    ~ViewEnd() { EndBusy(); }  // then SavedSite puts SiteFolder and SiteName back
};

// A name the book can give this sheet: a valid sheet name no other sheet bears.
bool NameFree(const Book& book, const std::string& name, int sheet) {
    if (name.empty() || name.size() > 31 || name.find_first_of("[]:*?/\\") != std::string::npos) return false;
    const int other = book.FindSheet(name);
    return other == 0 || other == sheet;
}

// Titles every sheet, freezes its first 1500 rows and 60 columns to values, and gives the
// department and summary sheets their consolidated names.
void TitleAndFreeze(Book& temp, const Book& cons) {
    temp.SetAutoRecalc(false);  // the values pasted are those the formulas hold
    for (int i = 1; i <= kSheets && i <= temp.SheetCount(); ++i) {
        WriteConsolidatedTitle(temp, i);
        Clipboard::Instance().Clear();
        Clipboard::Wait();
        temp.SetActiveSheet(i);
        temp.SetSelection(1, 1, kRows, kCols);
        temp.CopySelection();
        Clipboard::Wait();
        temp.PasteValues();
    }
    // A name that cannot be a sheet name here keeps the template's.
    for (int d = 1; d <= kReports && d <= temp.SheetCount(); ++d) {
        const std::string name = CellText(cons, macons::ListTable.DepartmentName(d));
        if (NameFree(temp, name, d)) temp.SetSheetName(d, name);
    }
}

// The department shown at position p (1-25), 0 for none; the last one when two departments
// share a print order.
int DepartmentAt(const Book& param, int p) {
    int shown = 0;
    for (int d = 1; d <= kReports; ++d)
        if (PrintPosition(param, d) == p) shown = d;
    return shown;
}

void HideTwoPageRows(Book& view, int sheet, const Book& param, int department) {
    if (CellText(param, mp::TwoPagePrinting) != "Y") return;
    view.SetActiveSheet(sheet);
    if (Standard()) {
        view.SetRowsHidden(mr::kStandardSplitRow, mr::kStandardSplitRow + kStandardTwoPageRows - 1, true);
        return;
    }
    if (!department) return;
    const double split = CellNumber(param, mp::DepartmentTable.SplitRow(department));
    Session().SplitRow = static_cast<int>(split);
    // A split row that is no row number hides nothing.
    if (split >= 1 && split == Session().SplitRow && split + kOtherTwoPageRows - 1 <= kRows)
        view.SetRowsHidden(Session().SplitRow, Session().SplitRow + kOtherTwoPageRows - 1, true);
}

void Remove(Book& view, int sheet) {
    if (view.SheetCount() > 1) {
        view.DeleteSheets(sheet, 1);
        return;
    }
    // A book keeps one sheet: with nothing left to show, an empty one says so.
    view.InsertSheets(1, 1);
    view.DeleteSheets(2, 1);
    view.SetSheetName(1, "No Reports");
}

}  // namespace

void AssembleConsolidatedView(Book& view, Book& temp, const Book& param) {
    if (temp.SheetCount() < kSheets)
        throw std::runtime_error("The report template holds " + std::to_string(temp.SheetCount()) +
                                 " sheets, not the 37 of a report workbook.");
    view.NewBook();
    view.SetSheetCount(kSheets);
    // Names no template sheet bears, until each position takes its own.
    for (int i = 1; i <= kSheets; ++i) view.SetSheetName(i, "~" + std::to_string(i));
    for (int i = 1; i <= kSheets; ++i) {
        temp.SetActiveSheet(i);
        view.SetActiveSheet(i);
        for (int col = 1; col <= kCols; ++col) view.SetColWidth(col, col, temp.ColWidth(col));
        for (int row = 1; row <= kRows; ++row) view.SetRowHeight(row, row, temp.RowHeight(row));
    }
    std::vector<int> shown(kReports + 1, 0);
    for (int i = 1; i <= kSheets; ++i) {
        const int from = i <= kReports ? DepartmentAt(param, i) : i;
        if (!from) continue;
        if (i <= kReports) shown[i] = from;
        view.CopyRangeFrom(i, 1, 1, kRows, kCols, *temp.BookHandle(), from, 1, 1, kRows, kCols);
        const std::string name = temp.SheetName(from);
        if (NameFree(view, name, i)) view.SetSheetName(i, name);
    }
    SetBusyProgress(80);

    const bool dravel = Session().LayoutGroup == Layout::Dravel;
    const mr::Columns& c = Standard() ? mr::StandardColumns : mr::OtherColumns;
    for (int i = 1; i <= kSheets; ++i) {
        if (i <= kReports) {
            HideOptionColumns(view, i, param);
            HideMarkedRows(view, i, param);
            HideTwoPageRows(view, i, param, shown[i]);
        }
        ApplyZeroDisplay(view, i);
        view.SetActiveSheet(i);
        if (dravel && i <= kDravelFrozenSheets) view.SetPrintTitles(kDravelFrozen);
        view.SetColsHidden(c.marker1, c.tall, true);
        view.SetSelection(1, 1, 1, 1);
        view.ScrollToTopLeft();
        view.SetViewScale(70);
    }
    view.SetLockView(true);
    AdjustPartsHeadings(view, param, [&](int d) { return PrintPosition(param, d); });

    for (int k = mp::kSchedules; k >= 1; --k)
        if (CellText(param, mp::ScheduleTable.Consolidate(k)) != "Y") Remove(view, mr::ScheduleSheet(k));
    SetBusyProgress(85);
    // From the last position down, so that the positions still to come keep their numbers.
    // A position no department takes (print orders given twice) shows nothing and goes too.
    for (int p = kReports; p >= 1; --p)
        if (!shown[p] || CellText(param, mp::DepartmentTable.Consolidate(shown[p])) != "Y") Remove(view, p);

    view.SetActiveSheet(1);
    view.SetShowTabs(true);
}

void BuildConsolidatedView(const ConsolidatedViewBooks& b) {
    ViewEnd end;
    SetBusyText("  Consolidating site files - please wait...   ");
    BuildConsolidation({b.MaParam, b.MaCons, b.MaData, b.Template, nullptr}, ViewSteps());
    // The report options of the maparam.vts the build read.
    ReadReportOptions(b.MaParam);

    TitleAndFreeze(b.Template, b.MaCons);
    SetBusyProgress(60);
    AssembleConsolidatedView(b.MaReport, b.Template, b.MaParam);
}

}  // namespace corvanel
