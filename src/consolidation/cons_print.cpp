// Consolidated printing. The build leaves the consolidated report book in the main window;
// each set (the consolidation, then each active site when asked) is prepared in memory and
// its sheets printed one after another into one print job.
#include "consolidation/cons_print.h"

#include "consolidation/cons_build.h"
#include "session/report_prepare.h"
#include "platform/book.h"
#include "platform/print_sheet.h"
#include "printing/page_setup.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {

namespace {

namespace mp = maparam;
namespace mr = mareport;
using printing::SheetPrint;

constexpr int kReports = mr::kReportSheets;

int PrintOrder(const Book& param, int d) {
    return static_cast<int>(CellNumber(param, mp::DepartmentTable.PrintOrder(d)));
}

bool Flag(const Book& param, workbooks::Cell cell) { return CellText(param, cell) == "Y"; }

// Department d of the set prints on two pages.
bool TwoPages(const Book& param, PrintSet set, int d) {
    if (CellText(param, mp::TwoPagePrinting) != "Y") return false;
    return Flag(param, set.Consolidated() ? mp::TwoPageTable.Consolidated(d) : mp::TwoPageTable.Site(d, set.site));
}

// The second page of a department: a break where it starts, or its heading rows hidden
// when the sheet prints on one page.
void SplitPages(Book& report, const Book& param, PrintSet set, int d) {
    SessionState& s = Session();
    const bool standard = s.LayoutGroup == Layout::Standard;
    s.SplitRow = static_cast<int>(CellNumber(param, mp::DepartmentTable.SplitRow(d)));
    const int split = standard ? mr::kStandardSplitRow : s.SplitRow;
    report.SetActiveSheet(d);
    if (split < 1) return;  // no split row set: nothing to break or hide
    if (TwoPages(param, set, d)) {
        report.AddRowPageBreak(split);
    } else {
        report.SetRowsHidden(split, split + mr::SecondHeadingRows(standard) - 1, true);
    }
}

void TitleSheet(Book& report, int sheet, PrintSet set) {
    if (set.Consolidated()) WriteConsolidatedTitle(report, sheet);
}

}  // namespace

void PrintAccountsSet(Book& report, const Book& param, PrintSet set, PrintJob& job) {
    for (int d = 1; d <= kReports; ++d) {
        PrepareDepartmentSheet(report, d, param);
        SplitPages(report, param, set, d);
    }
    AdjustPartsHeadings(report, param, [](int d) { return d; });
    const int style = static_cast<int>(CellNumber(param, mp::ReportStyle));
    for (int p = 1; p <= kReports; ++p)
        for (int d = 1; d <= kReports; ++d) {
            if (PrintOrder(param, d) != p) continue;
            report.SetActiveSheet(d);
            TitleSheet(report, d, set);
            const bool printed = set.Consolidated() ? Flag(param, mp::DepartmentTable.Consolidate(d))
                                                    : Flag(param, mp::DepartmentTable.Site(d, set.site));
            if (!printed) continue;
            SheetPrint how;
            how.fontRows = 150;
            how.area = CellText(param, mp::DepartmentTable.PrintArea(d));
            if (TwoPages(param, set, d)) how.scale = SheetPrint::Scale{style == 2 ? 45 : 55, false, 1, 1};
            else how.scale = SheetPrint::Scale{100, true, 1, 1};
            how.landscape = true;
            printing::PrintWithPageSetup(report, d, how, job);
        }
}

void PrintSchedulesSet(Book& report, const Book& param, PrintSet set, PrintJob& job) {
    for (int k = 1; k <= mr::kSchedules; ++k) ApplyZeroDisplay(report, mr::ScheduleSheet(k));
    const std::string footer =
        "&L&09          Printed - &D @ &T&R&09Revision - " + Session().RevisionNumber;
    for (int k = 1; k <= mr::kSchedules; ++k) {
        const int sheet = mr::ScheduleSheet(k);
        report.SetActiveSheet(sheet);
        TitleSheet(report, sheet, set);
        const bool printed = set.Consolidated() ? Flag(param, mp::ScheduleTable.Consolidate(k))
                                                : Flag(param, mp::ScheduleTable.Site(k, set.site));
        if (!printed) continue;
        SheetPrint how;
        how.fontRows = 0;  // the schedules keep their own font size
        how.area = CellText(param, mp::ScheduleTable.PrintArea(k));
        how.footer = footer;
        how.landscape = true;
        // A road map keeps the scale its sheet was laid out with.
        if (report.SheetName(sheet) != "Road Map") how.scale = SheetPrint::Scale{100, true, 1, 1};
        printing::PrintWithPageSetup(report, sheet, how, job);
    }
}

}  // namespace corvanel
