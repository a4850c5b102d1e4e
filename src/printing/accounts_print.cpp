// The accounts and schedules prints: the report workbook prepared in memory (parts lines,
// columns of the report options, rows by their markers, the two-page split, the site's
// sheet names) and its department, summary and schedule sheets printed.
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "printing/page_setup.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "printing/report_book.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::printing {

namespace mp = maparam;
namespace mr = mareport;

namespace {

constexpr int kSheets = mp::kDepartments;  // departments 1..21 and summaries 22..25

int ReportStyle(const Book& param) { return static_cast<int>(CellNumber(param, mp::ReportStyle)); }

// Sheet 1's column headings copied over the row below the hidden block, then the block
// hidden.
void HideBlock(Book& report, int sheet, int style) {
    const int blockEnd = mr::BlockEnd(style), headRow = blockEnd + 1;
    const int first = mr::StandardColumns.text, last = mr::StandardColumns.lineNo;
    report.CopyRangeFrom(sheet, headRow, first, headRow, last, report, 1, mr::kHeadingRow, first,
                         mr::kHeadingRow, last);
    report.SetActiveSheet(sheet);
    report.SetRowsHidden(mr::kFirstBlockRow, blockEnd, true);
    report.SetSelection(headRow, 1, headRow, mr::kLastKeptCol);
    report.SetBorder(BorderSide::Top, 0);
    report.SetSelection(1, 1, 1, 1);
}


}  // namespace

bool IsStandard() { return Session().LayoutGroup == "Standard"; }
bool IsDravel() { return Session().LayoutGroup == "Dravel"; }
bool SiteFlag(const Book& param, int row) { return CellText(param, mp::PerSite{row}.Of(Session().SiteNumber)) == "Y"; }
bool TwoPages(const Book& param, int d) {
    return CellText(param, mp::TwoPagePrinting) == "Y" && SiteFlag(param, mp::TwoPageTable.Row(d));
}

void HidePartsLines(Book& report, const Book& param, bool byPrintOrder) {
    const int style = ReportStyle(param);
    if (style != 1 && style != 2) return;
    auto sheetOf = [&](int d) {
        return byPrintOrder ? static_cast<int>(CellNumber(param, mp::DepartmentTable.PrintOrder(d))) : d;
    };
    std::vector<int> departments;
    if (CellText(param, mp::HidePartsSplLines) == "Y") departments = {mr::kFirstPartsSheet, mr::kLastPartsSheet};
    if (CellText(param, mp::HideFastFitSphLines) == "Y") departments.push_back(mr::kFastFitSheet);
    for (int d : departments) {
        const int sheet = sheetOf(d);
        if (sheet >= 1 && sheet <= report.SheetCount()) HideBlock(report, sheet, style);
    }
}

void PrepareReportBook(PrintBooks& books) {
    SessionState& s = Session();
    const Book& param = books.Param;
    if (s.SubMode == "Reprint Accounts") RebuildReprintData(books);
    else books.Madata.ReadFile(s.SiteFolder + "madata.vts");
    Book& report = books.Report;
    report.ReadFile(s.SiteFolder + "mareport.vts");
    // The report's formulas read the data workbook as loaded, saved or not.
    report.BindExternal("madata.vts", &books.Madata);
    report.SetActiveSheet(1);
    if (s.SubMode == "Reprint Accounts") report.Recalc();
    HidePartsLines(report, param);

    const bool standard = IsStandard(), dravel = IsDravel();
    const int style = ReportStyle(param);
    const bool zeroRowsOnly = CellText(param, mp::HideZeroRows) == "Y";
    // Each option hides its columns: the variance and its percentage, the last-year figure
    // and its difference with the column after them.
    const mr::Columns& c = standard ? mr::StandardColumns : mr::OtherColumns;
    struct Option { const std::string& value; int first, last; };
    const Option options[] = {
        {s.ShowVarianceMonth, c.monthVar, c.monthVarPct},
        {s.ShowVarianceYtd, c.ytdVar, c.ytdVarPct},
        {s.ShowMonthPreviousYtd, c.monthLy, c.monthLyDiff + 1},
        {s.ShowYtdPreviousYear, c.ytdLy, c.ytdLyDiff + 1},
    };
    // The Dravel layout shows its MA code and line number in the other groups' second pair.
    const int maCodeCol = dravel ? mr::OtherColumns.maCode2 : c.maCode;
    const int lineNoCol = dravel ? mr::OtherColumns.lineNo2 : c.lineNo;
    for (int i = 1; i <= kSheets && i <= report.SheetCount(); ++i) {
        report.SetActiveSheet(i);
        for (const Option& o : options)
            if (o.value == "N") report.SetColsHidden(o.first, o.last, true);
        if (standard && style == 1)
            for (int col : mr::kStandardSpacers) report.SetColsHidden(col, col, true);
        if (CellText(param, mp::ShowMaCode) == "N") report.SetColsHidden(maCodeCol, maCodeCol, true);
        if (CellText(param, mp::ShowLineNo) == "N") report.SetColsHidden(lineNoCol, lineNoCol, true);
        report.SetShowZeroCells(s.ShowZeroValue == "Y");
        const mr::Columns& markers =
            mr::MarkerColumns(standard, i == kSheets && s.CustomerCode == "Berundelli");
        for (int row = 1; row <= mr::kMarkerRows; ++row)
            if (mr::LineHidden(report, i, row, markers, zeroRowsOnly)) report.SetRowsHidden(row, row, true);
        s.SplitRow = static_cast<int>(CellNumber(param, mp::DepartmentTable.SplitRow(i)));
        const int split = standard ? mr::kStandardSplitRow : s.SplitRow;
        if (TwoPages(param, i)) {
            if (split > 1) report.AddRowPageBreak(split);
        } else if (split >= 1) {
            report.SetRowsHidden(split, split + mr::SecondHeadingRows(standard) - 1, true);
        }
        const std::string name = CellText(param, mp::SiteDepartmentName(i, s.SiteNumber));
        if (!name.empty()) report.SetSheetName(i, name);
    }
    report.SetActiveSheet(1);
}

namespace {

void PrintAccountSheet(PrintBooks& books, int d, PrintJob& job) {
    const Book& param = books.Param;
    SheetPrint how;
    how.fontRows = 150;
    how.area = CellText(param, mp::DepartmentTable.PrintArea(d));
    if (TwoPages(param, d)) how.scale = SheetPrint::Scale{ReportStyle(param) == 2 ? 45 : 50, false, 1, 1};
    else how.scale = SheetPrint::Scale{100, true, 1, 1};
    how.landscape = true;
    PrintWithPageSetup(books.Report, d, how, job);
}

}  // namespace

void PrintAccountSheets(PrintBooks& books, const PrintRequest& request, PrintJob& job) {
    const Book& param = books.Param;
    for (int copy = 1; copy <= request.copies; ++copy) {
        if (request.all) {
            for (int p = 1; p <= kSheets; ++p)
                for (int d = 1; d <= kSheets; ++d)
                    if (static_cast<int>(CellNumber(param, mp::DepartmentTable.PrintOrder(d))) == p &&
                        SiteFlag(param, mp::DepartmentTable.Row(d)))
                        PrintAccountSheet(books, d, job);
            continue;
        }
        if (request.index < 0) continue;
        Session().ListText = request.entry;
        for (int d = 1; d <= kSheets; ++d)
            if (books.Report.SheetName(d) == request.entry) {
                PrintAccountSheet(books, d, job);
                break;
            }
    }
}

// ---- Schedules ----------------------------------------------------------------------------

namespace {

void HideMarkedRows(Book& report, int sheet, const std::string& name) {
    if (!mr::schedule::Marked(name, IsStandard())) return;
    report.SetActiveSheet(sheet);
    for (int row = 1; row <= mr::schedule::kMarkerRows; ++row)
        if (mr::schedule::LineHidden(report, sheet, row)) report.SetRowsHidden(row, row, true);
}

void PrintScheduleSheet(PrintBooks& books, int s, int fontRows, PrintJob& job) {
    Book& report = books.Report;
    const int sheet = mr::ScheduleSheet(s);
    const std::string name = report.SheetName(sheet);
    SheetPrint how;
    how.fontRows = fontRows;
    how.area = CellText(books.Param, mp::ScheduleTable.PrintArea(s));
    how.landscape = true;
    using Scale = SheetPrint::Scale;
    const bool standard = IsStandard();
    if (standard && name == "Personnel Schedule") how.landscape = false;
    else if (name == "Road Map") {
    } else if (standard && name == "New Vehicle Schedule") how.scale = Scale{50, false, 3, 1};
    else if (standard && (name == "New Retail Schedule" || name == "New Fleet Schedule" ||
                          name == "Used Retail Schedule"))
        how.scale = Scale{57, false, 2, 1};
    else if (standard && name == "New Agency Schedule") how.scale = Scale{57, false, 1, 1};
    else how.scale = Scale{100, true, 1, 1};
    PrintWithPageSetup(report, sheet, how, job);
}

}  // namespace

void PrintScheduleSheets(PrintBooks& books, const PrintRequest& request, PrintJob& job) {
    Book& report = books.Report;
    for (int copy = 1; copy <= request.copies; ++copy) {
        if (request.all) {
            for (int s = 1; s <= mr::kSchedules && mr::ScheduleSheet(s) <= report.SheetCount(); ++s) {
                HideMarkedRows(report, mr::ScheduleSheet(s), report.SheetName(mr::ScheduleSheet(s)));
                if (SiteFlag(books.Param, mp::ScheduleTable.Row(s))) PrintScheduleSheet(books, s, 150, job);
            }
            continue;
        }
        if (request.index < 0) continue;
        Session().ListText = request.entry;
        for (int s = 1; s <= mr::kSchedules && mr::ScheduleSheet(s) <= report.SheetCount(); ++s)
            if (report.SheetName(mr::ScheduleSheet(s)) == request.entry) {
                HideMarkedRows(report, mr::ScheduleSheet(s), request.entry);
                PrintScheduleSheet(books, s, 250, job);
                break;
            }
    }
}

}  // namespace corvanel::printing
