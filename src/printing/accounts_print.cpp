// The accounts and schedules prints: the report workbook prepared in memory (parts lines,
// columns of the report options, rows by their markers, the two-page split, the site's
// sheet names) and its department, summary and schedule sheets printed.
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "platform/sheet_name.h"
#include "printing/page_setup.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/report_prepare.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::printing {

namespace mp = maparam;
namespace mr = mareport;

namespace {

// The print-all loop also takes this as the highest print order, so a sheet whose order lies
// outside 1 to kSheets is left out of it.
constexpr int kSheets = mp::kDepartments;  // departments 1..21 and summaries 22..25

int ReportStyle(const Book& param) { return static_cast<int>(CellNumber(param, mp::ReportStyle)); }

}  // namespace

bool IsStandard() { return Session().LayoutGroup == Layout::Standard; }
bool IsDravel() { return Session().LayoutGroup == Layout::Dravel; }
// The row picks the department or schedule and the current site picks the column. Any text but
// "Y", a blank included, counts as no.
bool SiteFlag(const Book& param, int row) { return CellText(param, mp::PerSite{row}.Of(Session().SiteNumber)) == "Y"; }
// Needs both the general switch and the site's own flag for the department. PrepareReportBook and
// PrintAccountSheet both decide by this test, so the page break or hidden heading agrees with the
// scale used.
bool TwoPages(const Book& param, int d) {
    return CellText(param, mp::TwoPagePrinting) == "Y" && SiteFlag(param, mp::TwoPageTable.Row(d));
}

// Must run before the sheets are printed: it fills the workbooks, sets the breaks and hidden rows,
// and gives the sheets the names by which single entries are found. The data workbook is filled
// first, since the report is bound to it.
void PrepareReportBook(PrintBooks& books, bool reprint) {
    SessionState& s = Session();
    const Book& param = books.Param;
    if (reprint) RebuildReprintData(books);
    else books.Madata.ReadFile(s.SiteFolder + "madata.vts");
    Book& report = books.Report;
    report.ReadFile(s.SiteFolder + "mareport.vts");
    // The report's formulas read the data workbook as loaded, saved or not.
    report.BindExternal("madata.vts", &books.Madata);
    report.SetActiveSheet(1);
    // For a reprint the data workbook has been rebuilt, so the figures read with mareport.vts need
    // not match it; the formulas are worked out again before the sheets are prepared from them.
    if (reprint) report.Recalc();
    AdjustPartsHeadings(report, param, [](int d) { return d; });

    const bool standard = IsStandard();
    for (int i = 1; i <= kSheets && i <= report.SheetCount(); ++i) {
        PrepareDepartmentSheet(report, i, param);
        // Stored in the session for each sheet in turn, even where the standard layout splits at
        // its own fixed row, so after the loop it holds the last sheet's value.
        s.SplitRow = static_cast<int>(CellNumber(param, mp::DepartmentTable.SplitRow(i)));
        const int split = standard ? mr::kStandardSplitRow : s.SplitRow;
        if (TwoPages(param, i)) {
            // A split at row 1 has no rows above it to part from the rest, so it gets no break.
            if (split > 1) report.AddRowPageBreak(split);
        } else if (split >= 1) {
            // On one page the second heading would stand in the middle of the sheet, so its rows
            // are hidden. With a split at 60 and three heading rows, 60 to 62 go: 60 + 3 - 1 = 62.
            report.SetRowsHidden(split, split + mr::SecondHeadingRows(standard) - 1, true);
        }
        // A name the sheet cannot take leaves it its own, as in the view.
        const std::string name = CellText(param, mp::SiteDepartmentName(i, s.SiteNumber));
        if (SheetNameFree(report.Data(), name, i)) report.SetSheetName(i, name);
    }
    report.SetActiveSheet(1);
}

namespace {

void PrintAccountSheet(PrintBooks& books, int d, PrintJob& job) {
    const Book& param = books.Param;
    SheetPrint how;
    how.fontRows = 150;
    how.area = CellText(param, mp::DepartmentTable.PrintArea(d));
    // Two-page sheets use a set scale, 45 for report style 2 and 50 for any other style.
    if (TwoPages(param, d)) how.scale = SheetPrint::Scale{ReportStyle(param) == 2 ? 45 : 50, false, 1, 1};
    else how.scale = SheetPrint::Scale{100, true, 1, 1};
    how.landscape = true;
    PrintWithPageSetup(books.Report, d, how, job);
}

}  // namespace

// Gives the lowest sheet that matches by either name, or 0 for none. Sheets count from 1, so the
// caller can test the result as true or false.
int DepartmentOfEntry(const PrintBooks& books, const std::string& entry) {
    // The list offers the site's names; a sheet that could not take its name keeps its own.
    for (int d = 1; d <= kSheets && d <= books.Report.SheetCount(); ++d)
        if (CellText(books.Param, mp::SiteDepartmentName(d, Session().SiteNumber)) == entry ||
            books.Report.SheetName(d) == entry)
            return d;
    return 0;
}

void PrintAccountSheets(PrintBooks& books, const PrintRequest& request, PrintJob& job) {
    const Book& param = books.Param;
    // Copies are the outer loop, so two copies of sheets A and B come out as A, B, A, B.
    for (int copy = 1; copy <= request.copies; ++copy) {
        if (request.all) {
            // Sorts by scanning all the sheets once for each order number. Orders 2, 1, 2 on
            // departments 1, 2, 3 print 2, 1, 3: equal orders all print, lowest department first.
            for (int p = 1; p <= kSheets; ++p)
                for (int d = 1; d <= kSheets; ++d)
                    if (static_cast<int>(CellNumber(param, mp::DepartmentTable.PrintOrder(d))) == p &&
                        SiteFlag(param, mp::DepartmentTable.Row(d)))
                        PrintAccountSheet(books, d, job);
            continue;
        }
        // A negative index means that no entry was chosen, and nothing is printed.
        if (request.index < 0) continue;
        Session().ListText = request.entry;
        if (const int d = DepartmentOfEntry(books, request.entry)) PrintAccountSheet(books, d, job);
    }
}

// ---- Schedules ----------------------------------------------------------------------------

namespace {

// Rows are only ever hidden here, never shown again, so a second call for the next copy changes
// nothing. Names that are not marked for the layout are left alone.
void HideMarkedRows(Book& report, int sheet, const std::string& name) {
    if (!mr::schedule::Marked(name, IsStandard())) return;
    report.SetActiveSheet(sheet);
    for (int row = 1; row <= mr::schedule::kMarkerRows; ++row)
        if (mr::schedule::LineHidden(report, sheet, row)) report.SetRowsHidden(row, row, true);
}

// Here s is the schedule's number, which finds its parameters, while sheet is its place in the
// report workbook. The two must not be exchanged.
void PrintScheduleSheet(PrintBooks& books, int s, int fontRows, PrintJob& job) {
    Book& report = books.Report;
    const int sheet = mr::ScheduleSheet(s);
    // Zeros follow Show Zero Value as on the department sheets and the consolidated print.
    ApplyZeroDisplay(report, sheet);
    // The layout below is chosen by this name, so a schedule whose sheet is renamed falls through
    // to the general scale.
    const std::string name = report.SheetName(sheet);
    SheetPrint how;
    how.fontRows = fontRows;
    how.area = CellText(books.Param, mp::ScheduleTable.PrintArea(s));
    how.landscape = true;
    using Scale = SheetPrint::Scale;
    const bool standard = IsStandard();
    // Personnel Schedule and Road Map leave the scale at the SheetPrint default; only the first
    // also drops landscape. Outside the standard layout every sheet but Road Map takes the last
    // branch.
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
            // Schedules print in workbook order, with no print order as the departments have. The
            // loop ends early when the report has fewer sheets.
            for (int s = 1; s <= mr::kSchedules && mr::ScheduleSheet(s) <= report.SheetCount(); ++s) {
                HideMarkedRows(report, mr::ScheduleSheet(s), report.SheetName(mr::ScheduleSheet(s)));
                // The site's flag governs only the print of all schedules; one chosen by name
                // below prints whatever its flag.
                if (SiteFlag(books.Param, mp::ScheduleTable.Row(s))) PrintScheduleSheet(books, s, 150, job);
            }
            continue;
        }
        if (request.index < 0) continue;
        Session().ListText = request.entry;
        // Looks only among the schedule sheets and stops at the first match. An entry that matches
        // none prints nothing and gives no message.
        for (int s = 1; s <= mr::kSchedules && mr::ScheduleSheet(s) <= report.SheetCount(); ++s)
            if (report.SheetName(mr::ScheduleSheet(s)) == request.entry) {
                HideMarkedRows(report, mr::ScheduleSheet(s), request.entry);
                PrintScheduleSheet(books, s, 250, job);
                break;
            }
    }
}

}  // namespace corvanel::printing
