/*
 * Decides which columns, rows and zero values of a report sheet are visible, from flags in the
 * session and cells of param. ReadReportOptions fills those flags and has to run before
 * HideOptionColumns and ApplyZeroDisplay, which read them. PrepareDepartmentSheet applies the
 * three steps to one sheet; they only hide rows and columns and never show them again, so a
 * changed option needs a freshly loaded sheet. AdjustPartsHeadings works across sheets and needs
 * department 1's sheet in the same book.
 */
#include "session/report_prepare.h"

#include <string>
#include <vector>

#include "platform/book.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {

namespace mp = maparam;
namespace mr = mareport;

namespace {

constexpr int kMarkerRows = 1500;

bool Standard() { return Session().LayoutGroup == Layout::Standard; }
bool Dravel() { return Session().LayoutGroup == Layout::Dravel; }
const mr::Columns& LayoutColumns() { return Standard() ? mr::StandardColumns : mr::OtherColumns; }
int Style(const Book& param) { return static_cast<int>(CellNumber(param, mp::ReportStyle)); }

}  // namespace

// The defaults differ: a blank or unexpected cell leaves the four column options on, but zero
// values are shown only for an exact "Y".
void ReadReportOptions(const Book& param) {
    SessionState& s = Session();
    s.ShowVarianceMonth = CellText(param, mp::ShowVarianceMonth) != "N";
    s.ShowVarianceYtd = CellText(param, mp::ShowVarianceYtd) != "N";
    s.ShowMonthPreviousYtd = CellText(param, mp::ShowMonthPreviousYtd) != "N";
    s.ShowYtdPreviousYear = CellText(param, mp::ShowYtdPreviousYear) != "N";
    s.ShowZeroValue = CellText(param, mp::ShowZeroValue) == "Y";
}

void HideOptionColumns(Book& report, int sheet, const Book& param) {
    const SessionState& s = Session();
    const mr::Columns& c = LayoutColumns();
    struct Option {
        bool shown;
        int first, last;
    };
    // Each option's figure with the column(s) worked out from it.
    const Option options[] = {
        {s.ShowVarianceMonth, c.monthVar, c.monthVarPct},
        {s.ShowVarianceYtd, c.ytdVar, c.ytdVarPct},
        {s.ShowMonthPreviousYtd, c.monthLy, c.monthLyDiff + 1},
        {s.ShowYtdPreviousYear, c.ytdLy, c.ytdLyDiff + 1},
    };
    // The hiding calls below take no sheet number and act on the active sheet, so this has to come
    // first.
    report.SetActiveSheet(sheet);
    for (const Option& o : options)
        if (!o.shown) report.SetColsHidden(o.first, o.last, true);
    if (Standard() && Style(param) == 1)
        for (int col : mr::kStandardSpacers) report.SetColsHidden(col, col, true);
    // The Dravel layout shows its MA code and line number in the second pair of columns.
    const int maCode = Dravel() ? mr::OtherColumns.maCode2 : c.maCode;
    const int lineNo = Dravel() ? mr::OtherColumns.lineNo2 : c.lineNo;
    if (CellText(param, mp::ShowMaCode) == "N") report.SetColsHidden(maCode, maCode, true);
    if (CellText(param, mp::ShowLineNo) == "N") report.SetColsHidden(lineNo, lineNo, true);
}

void ApplyZeroDisplay(Book& report, int sheet) {
    report.SetActiveSheet(sheet);
    report.SetShowZeroCells(Session().ShowZeroValue);
}

void HideMarkedRows(Book& report, int sheet, const Book& param) {
    // Berundelli's company summary carries the Standard pair in every layout.
    const bool berundelli = sheet == mr::kCompanySummarySheet && Session().CustomerCode == "Berundelli";
    const mr::Columns& c = berundelli ? mr::StandardColumns : LayoutColumns();
    // A zero row carries "H" in the first marker column of the layout (28 in the other
    // layouts, 35 in the Standard one, whose column 28 holds a variance).
    const bool zeroRows = CellText(param, mp::HideZeroRows) == "Y";
    report.SetActiveSheet(sheet);
    for (int row = 1; row <= kMarkerRows; ++row) {
        // The first marker is required in both modes, so "H" in the second column alone hides
        // nothing. With zero rows kept, "H" and blank stays visible while "H" and "H" is hidden.
        if (report.CellText(sheet, row, c.marker1) != "H") continue;
        if (zeroRows || report.CellText(sheet, row, c.marker2) == "H") report.SetRowsHidden(row, row, true);
    }
}

void PrepareDepartmentSheet(Book& report, int sheet, const Book& param) {
    HideOptionColumns(report, sheet, param);
    ApplyZeroDisplay(report, sheet);
    HideMarkedRows(report, sheet, param);
}

void AdjustPartsHeadings(Book& report, const Book& param, const std::function<int(int d)>& sheetOf) {
    const int style = Style(param);
    if (style != 1 && style != 2) return;
    // The heading goes into the row just after the block, and everything from the block's first
    // row to the one above the heading is hidden; with a heading row of 20 that ends at row 19.
    const int headingRow = mr::BlockEnd(style) + 1;  // 20 or 23
    std::vector<int> departments;
    // This assigns the whole list while the next line appends, so the order matters: swapped, the
    // fast-fit sheet would be lost when both options are "Y".
    if (CellText(param, mp::HidePartsSplLines) == "Y") departments = {mr::kFirstPartsSheet, mr::kLastPartsSheet};
    if (CellText(param, mp::HideFastFitSphLines) == "Y") departments.push_back(mr::kFastFitSheet);
    const int source = sheetOf(1);
    const int first = mr::StandardColumns.text, last = mr::StandardColumns.lineNo;  // P:R
    for (int d : departments) {
        const int sheet = sheetOf(d);
        // A department without a sheet in this book is skipped, and so is each one when department
        // 1, the source of the headings, has none.
        if (sheet < 1 || sheet > report.SheetCount() || source < 1 || source > report.SheetCount()) continue;
        report.CopyRangeFrom(sheet, headingRow, first, headingRow, last, report, source,
                             mr::kHeadingRow, first, mr::kHeadingRow, last);
        report.SetActiveSheet(sheet);
        report.SetRowsHidden(mr::kFirstBlockRow, headingRow - 1, true);
        // SetBorder works on the current selection, so the heading row is selected first; the
        // selection then goes back to the top left cell.
        report.SetSelection(headingRow, 1, headingRow, mr::kLastKeptCol);
        report.SetBorder(BorderSide::Top, 0);
        report.SetSelection(1, 1, 1, 1);
    }
}

int PrintPosition(const Book& param, int d) {
    const double p = CellNumber(param, mp::DepartmentTable.PrintOrder(d));
    // Only a whole number in range passes: 7 gives 7, while 7.5, 0 and 26 give 0. The range is
    // tested before the casts, which keeps them within what an int can hold.
    return p >= 1 && p <= mp::kDepartments && p == static_cast<int>(p) ? static_cast<int>(p) : 0;
}

}  // namespace corvanel
