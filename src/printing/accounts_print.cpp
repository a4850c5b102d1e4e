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

namespace corvanel::printing {

namespace mp = maparam;

namespace {

constexpr int kSheets = mp::kDepartments;  // departments 1..21 and summaries 22..25
constexpr int kMarkerRows = 1500;

int ReportStyle(const Book& param) { return static_cast<int>(CellNumber(param, mp::ReportStyle)); }

// The style-1 heading copied over the hidden block, then the block hidden.
void HideBlock(Book& report, int sheet, int style) {
    const int headRow = style == 1 ? 20 : 23, blockEnd = headRow - 1;
    report.CopyRangeFrom(sheet, headRow, 16, headRow, 18, report, 1, 3, 16, 3, 18);
    report.SetActiveSheet(sheet);
    report.SetRowsHidden(3, blockEnd, true);
    report.SetSelection(headRow, 1, headRow, 50);
    report.SetBorder(BorderSide::Top, 0);
    report.SetSelection(1, 1, 1, 1);
}

// The hiding-marker columns of a sheet.
void Markers(int sheet, int& first, int& second) {
    const bool standardColumns =
        IsStandard() || (sheet == kSheets && Session().CustomerCode == "Berundelli");
    first = standardColumns ? 35 : 28;
    second = first + 1;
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
    if (CellText(param, mp::HidePartsSplLines) == "Y") departments = {16, 17};
    if (CellText(param, mp::HideFastFitSphLines) == "Y") departments.push_back(15);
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
    struct Option { const std::string& value; int standard1, standard2, other1, other2; };
    const Option options[] = {
        {s.ShowVarianceMonth, 9, 10, 7, 8},
        {s.ShowVarianceYtd, 28, 29, 22, 23},
        {s.ShowMonthPreviousYtd, 12, 14, 9, 11},
        {s.ShowYtdPreviousYear, 31, 33, 24, 26},
    };
    for (int i = 1; i <= kSheets && i <= report.SheetCount(); ++i) {
        report.SetActiveSheet(i);
        for (const Option& o : options)
            if (o.value == "N") {
                if (standard) report.SetColsHidden(o.standard1, o.standard2, true);
                else report.SetColsHidden(o.other1, o.other2, true);
            }
        if (standard && style == 1)
            for (int col : {4, 8, 11, 19, 23, 27, 30}) report.SetColsHidden(col, col, true);
        if (CellText(param, mp::ShowMaCode) == "N") {
            const int col = dravel ? 3 : standard ? 17 : 14;
            report.SetColsHidden(col, col, true);
        }
        if (CellText(param, mp::ShowLineNo) == "N") {
            const int col = dravel ? 4 : standard ? 18 : 15;
            report.SetColsHidden(col, col, true);
        }
        report.SetShowZeroCells(s.ShowZeroValue == "Y");
        int first = 0, second = 0;
        Markers(i, first, second);
        for (int row = 1; row <= kMarkerRows; ++row) {
            if (report.CellText(i, row, first) != "H") continue;
            if (zeroRowsOnly || report.CellText(i, row, second) == "H")
                report.SetRowsHidden(row, row, true);
        }
        s.SplitRow = static_cast<int>(CellNumber(param, mp::DepartmentTable.SplitRow(i)));
        const int split = standard ? 101 : s.SplitRow;
        if (TwoPages(param, i)) {
            if (split > 1) report.AddRowPageBreak(split);
        } else if (split >= 1) {
            report.SetRowsHidden(split, split + (standard ? 4 : 3), true);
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

bool MarkedSchedule(const std::string& name) {
    if (name == "Personnel Schedule") return IsStandard();
    return name == "New Retail Schedule" || name == "New Fleet Schedule" ||
           name == "Used Retail Schedule" || name == "Service Labour Schedule" ||
           name == "Parts Turnover Schedule";
}

void HideMarkedRows(Book& report, int sheet, const std::string& name) {
    if (!MarkedSchedule(name)) return;
    report.SetActiveSheet(sheet);
    for (int row = 1; row <= 350; ++row)
        if (report.CellText(sheet, row, 35) == "H" && report.CellText(sheet, row, 36) == "H")
            report.SetRowsHidden(row, row, true);
}

void PrintScheduleSheet(PrintBooks& books, int s, int fontRows, PrintJob& job) {
    Book& report = books.Report;
    const int sheet = 25 + s;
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
            for (int s = 1; s <= 12 && 25 + s <= report.SheetCount(); ++s) {
                HideMarkedRows(report, 25 + s, report.SheetName(25 + s));
                if (SiteFlag(books.Param, mp::ScheduleTable.Row(s))) PrintScheduleSheet(books, s, 150, job);
            }
            continue;
        }
        if (request.index < 0) continue;
        Session().ListText = request.entry;
        for (int s = 1; s <= 12 && 25 + s <= report.SheetCount(); ++s)
            if (report.SheetName(25 + s) == request.entry) {
                HideMarkedRows(report, 25 + s, request.entry);
                PrintScheduleSheet(books, s, 250, job);
                break;
            }
    }
}

}  // namespace corvanel::printing
